#pragma once
// The tool programs' names over foundation's zip layer: an open archive (over
// bytes in memory or a file), reading one entry, unpacking the installer's
// payload into the program folder with progress messages, and summing its
// sizes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace foundation {
class ZBuffer;
class ZipReader;
}

namespace tools {

class IProgressWindow;

inline constexpr const char* kPayloadResourceType = "ZIP";
inline constexpr int kPayloadResourceId = 176;
// Posted after each file entry: wParam = the entry's index among all entries
// (folders counted), lParam = the number of entries.
inline constexpr uint32_t kMsgUnpackProgress = 2034;
// Largest entry we unpack; the size comes from the archive itself.
inline constexpr uint64_t kMaxUnpackEntrySize = 512ull << 20;
inline constexpr const char* kCreateFolderFailFmt = "创建文件夹:%s 失败";

class ZipArchive {
 public:
  ZipArchive();
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // `bytes` must stay alive while the archive is open.
  bool OpenMemory(const void* bytes, size_t size);
  bool OpenFile(const std::string& path);
  bool IsOpen() const;
  // False for a missing entry, one of size 0 or above kMaxUnpackEntrySize, or
  // one that does not read back whole (`out` then unchanged).
  bool ReadEntry(const std::string& name, foundation::ZBuffer& out);
  void Close();
  // The archive's entries and reads beyond one exact name.
  foundation::ZipReader& Reader() { return *m_Reader; }

 private:
  std::unique_ptr<foundation::ZipReader> m_Reader;
};

bool ReadZipEntryFromFile(const std::string& archive, const std::string& name, foundation::ZBuffer& out);

// Whether a stored entry name may be unpacked below a folder: relative, no
// ".." part, no drive letter, no empty name.
bool IsSafeEntryName(std::string_view name);

struct UnpackResult {
  bool ok = false;
  std::string error;  // what stopped the unpacking; empty when ok
  uint32_t entries = 0;
  uint32_t filesWritten = 0;
};

// Unpacks the zip archive in `bytes` below `target`, posting
// kMsgUnpackProgress to `window` (may be null) after each file. All or
// nothing: an entry that is unsafe, damaged or cannot be written refuses the
// whole archive before any file is replaced, and nothing is written outside
// `target` or through a link (foundation::UnpackZip).
UnpackResult UnpackZipBytes(const void* bytes, size_t size, const std::string& target,
                            IProgressWindow* window);
// The payload resource of `module` (empty = this program) through UnpackZipBytes.
UnpackResult UnpackZipResource(const std::string& module, const std::string& target,
                               IProgressWindow* window);

// Writes one entry's bytes to target/name, making its folders; false when it
// cannot be written (an unsafe name or a link on the way included). The bytes
// go to a new temporary file that replaces an existing file by a rename, so
// programs that have it mapped keep the old one.
bool WriteZipEntryToFile(const std::string& target, const std::string& name, const void* bytes,
                         size_t length, bool executable = false);

// Totals over every entry of the zip in `bytes` (folders count 0); false when
// it cannot be opened.
bool SumZipEntrySizes(const void* bytes, size_t size, uint64_t& compressed, uint64_t& uncompressed);
bool SumZipResourceSizes(const std::string& module, uint64_t& compressed, uint64_t& uncompressed);

}  // namespace tools
