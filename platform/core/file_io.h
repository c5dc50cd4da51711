#pragma once
// Whole-file reads and writes. Files that other programs read are replaced
// whole: written to a temporary file in the same folder, flushed, then renamed
// over the old one, so a reader sees the old or the new file, never a torn one.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace platform {

// Reads the whole file; an error when it cannot be opened or read, when it is
// larger than `maxBytes`, or when it is not a regular file (a FIFO or a device
// is never waited for).
Result<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         uint64_t maxBytes = 256ull << 20);

// A new file that is to replace `path`: created beside it under a fresh name
// ("<name>.tmp<pid>-<number>") exclusively, so a planted link or an existing
// file is never written through or reused. Commit() renames it over `path`
// (a link at `path` is replaced, not followed); until then the old file
// stays, and a pending file that is not committed is removed.
class PendingFile {
 public:
  // `mode` is the new file's permissions before the umask. A durable file is
  // flushed to the disk before it is renamed; many files written together
  // (an archive unpacked) may leave that to the system.
  enum class Sync { kDurable, kLeaveToSystem };
  static Result<PendingFile> Create(const std::filesystem::path& path, unsigned mode = 0600,
                                    Sync sync = Sync::kDurable);
  PendingFile(PendingFile&& other) noexcept;
  PendingFile& operator=(PendingFile&&) = delete;
  PendingFile(const PendingFile&) = delete;
  ~PendingFile();

  Result<void> Write(std::string_view data);
  // Flushes and closes the file (no more writes); Commit() does it too.
  Result<void> Close();
  // Closes the file when still open and renames it over its target.
  Result<void> Commit();
  const std::filesystem::path& TempPath() const { return m_Temp; }

 private:
  PendingFile(std::filesystem::path target, std::filesystem::path temp, int fd, Sync sync);
  std::filesystem::path m_Target;
  std::filesystem::path m_Temp;
  int m_Fd = -1;
  Sync m_Sync = Sync::kDurable;
};

// Writes `data` through a PendingFile of `mode` and commits it. An error when
// `path` names something other than a regular file or a step fails.
// Temporary files of `path` left by dead writers go first.
Result<void> ReplaceFileAtomically(const std::filesystem::path& path, std::string_view data,
                                   unsigned mode = 0600);

// Removes this user's temporary files of `path` whose writer process is gone.
void RemoveStaleTempFiles(const std::filesystem::path& path);

}  // namespace platform
