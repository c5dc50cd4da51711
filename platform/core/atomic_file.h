#pragma once
// A file that replaces its target whole: written to a temporary file created
// exclusively in the target's folder (never an existing file, never through a
// link: a name planted there makes the create fail), then renamed over the
// target, so a reader or a process that has the old file mapped sees the old or
// the new file, never a torn one. The temporary name follows the platform
// layer's convention ("<name>.tmp<pid>-<number>"), so temporary files of dead
// writers are found and removed.

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/core/result.h"

namespace platform {

class AtomicFile {
 public:
  // Whether the bytes reach the disk before the rename; many files written
  // together (an archive unpacked) may leave that to the system.
  enum class Sync { kDurable, kLeaveToSystem };
  // The temporary file beside `target`, empty, with the permission bits
  // `mode` once committed.
  static platform::Result<std::unique_ptr<AtomicFile>> Create(const std::filesystem::path& target, mode_t mode,
                                                              Sync sync = Sync::kDurable);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // Not committed: the temporary file goes.
  ~AtomicFile();

  platform::Result<void> Write(std::string_view data);
  // Sets the mode, flushes and closes the file (no more writes) while the
  // target stays as it is: files staged together hold no descriptors.
  platform::Result<void> Close();
  // Closes the file when still open and renames it over the target; after a
  // failure the temporary file is gone and the target untouched.
  platform::Result<void> Commit();

  const std::filesystem::path& TempPath() const { return m_Temp; }

 private:
  AtomicFile(std::filesystem::path target, std::filesystem::path temp, int fd, mode_t mode, Sync sync);
  void Discard();

  std::filesystem::path m_Target;
  std::filesystem::path m_Temp;  // empty once committed or discarded
  int m_Fd = -1;
  mode_t m_Mode = 0;
  Sync m_Sync = Sync::kDurable;
};

// Replaces `target` with a copy of the regular file `source` (its permission
// bits kept) through an AtomicFile.
platform::Result<void> CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace platform
