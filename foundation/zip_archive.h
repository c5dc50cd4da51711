#pragma once
// The suite's one layer over the zip library (minizip): reading an archive
// from a file or from bytes in memory, writing one, and unpacking one below a
// folder safely. The programs' own zip types are thin layers over these.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

struct ZipTime {
  int year = 1980;
  int month = 1;  // 1-12
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

struct ZipEntryInfo {
  std::string name;  // as stored
  uint64_t compressedSize = 0;
  uint64_t size = 0;  // declared uncompressed size
  uint32_t crc = 0;
  int method = 0;  // 0 stored, 8 deflated
  bool folder = false;   // a name ending in a separator, or a folder's attributes
  bool symlink = false;  // a Unix link entry
  bool executable = false;
  uint32_t permissions = 0;  // Unix permission bits; 0 when not made on Unix
  ZipTime modified;
};

class ZipReader {
 public:
  ZipReader();
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  bool OpenFile(const std::filesystem::path& archive);
  // `bytes` must stay alive while the archive is open.
  bool OpenMemory(const void* bytes, size_t size);
  bool IsOpen() const;
  void Close();

  // Every entry in archive order, listed when opened. DirectoryComplete() is
  // false when the listing stopped at an entry that could not be read.
  const std::vector<ZipEntryInfo>& Entries() const { return m_Entries; }
  bool DirectoryComplete() const { return m_Complete; }
  // The first entry named `name` (exactly, or ignoring ASCII case with '\' read
  // as '/'); -1 when there is none.
  int Find(std::string_view name, bool ignoreCase = false) const;
  // The entry's bytes, checked against its declared size and CRC. False (and
  // `out` empty) for a missing entry, a declared size above `maxSize` or one
  // its compressed size cannot hold, or damaged data. A folder reads as empty.
  bool Read(size_t index, std::string& out, uint64_t maxSize);
  bool Read(std::string_view name, std::string& out, uint64_t maxSize);
  // The same checks, with the bytes handed to `piece` as they are inflated
  // (it returns false to stop); true only when the whole entry was handed over
  // and its CRC matched, so a caller keeps the pieces only then.
  bool ReadInPieces(size_t index, uint64_t maxSize, const std::function<bool(std::string_view)>& piece);

 private:
  void List();

  struct State;
  std::unique_ptr<State> m_State;
  std::vector<ZipEntryInfo> m_Entries;
  bool m_Complete = false;
};

class ZipWriter {
 public:
  ZipWriter();
  ~ZipWriter();  // closes
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Truncates `archive`.
  bool CreateFile(const std::filesystem::path& archive);
  // Writes into memory; the bytes are MemoryBytes() after Close().
  bool CreateMemory();
  bool IsOpen() const;
  // Adds a deflated file entry.
  bool Add(std::string_view name, std::string_view data, const ZipTime& modified);
  bool Close();
  const std::string& MemoryBytes() const;

 private:
  struct State;
  std::unique_ptr<State> m_State;
};

// Whether a stored name may be unpacked below a folder: relative, no ".."
// part, no drive letter, no NUL, not empty.
bool IsSafeZipEntryName(std::string_view name);

// Writes `data` to target/name (a safe name, see above), making its folders,
// through a new temporary file renamed into place: never through a link or
// into an existing file, and a program that has the old file mapped keeps it.
bool WriteFileBelow(const std::filesystem::path& target, std::string_view name, std::string_view data,
                    bool executable);

struct ZipUnpackResult {
  enum class Failure { None, Directory, UnsafeName, Folder, Damaged, Write, Stopped };
  Failure failure = Failure::None;
  uint64_t index = 0;           // the entry that failed
  std::string entry;            // its name
  std::filesystem::path path;   // where it was to go
  std::string reason;           // what the system said, when it said something
  uint32_t filesWritten = 0;
  bool ok() const { return failure == Failure::None; }
};

// Unpacks every entry of `zip` below `target`, all or nothing: every entry is
// checked first (a safe name, no link among its folders inside `target`, a plausible
// size up to `maxEntrySize`), then every file is written to a new temporary
// file in its folder (never through a link, never into an existing file), and
// only when all were written do they replace the old files (or links) by a
// rename.
// `fileDone(index, count)` follows each file written (index among all
// entries, folders counted). When `stop` (if given) answers true before the
// files replace the old ones, the files written so far go and nothing is
// replaced (Failure::Stopped).
ZipUnpackResult UnpackZip(ZipReader& zip, const std::filesystem::path& target, uint64_t maxEntrySize,
                          const std::function<void(uint64_t index, uint64_t count)>& fileDone,
                          const std::function<bool()>& stop = {});

}  // namespace foundation
