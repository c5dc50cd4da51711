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

namespace foundation {

class AtomicFile {
 public:
  // The temporary file beside `target`, empty, with the permission bits
  // `mode` once committed.
  static platform::Result<std::unique_ptr<AtomicFile>> Create(const std::filesystem::path& target, mode_t mode);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // Not committed: the temporary file goes.
  ~AtomicFile();

  platform::Result<void> Write(std::string_view data);
  // Flushes, sets the mode and renames the file over the target; after a
  // failure the temporary file is gone and the target untouched.
  platform::Result<void> Commit();

  const std::filesystem::path& TempPath() const { return m_Temp; }

 private:
  AtomicFile(std::filesystem::path target, std::filesystem::path temp, int fd, mode_t mode);
  void Discard();

  std::filesystem::path m_Target;
  std::filesystem::path m_Temp;
  int m_Fd = -1;
  mode_t m_Mode = 0;
};

// Replaces `target` with a copy of the regular file `source` (its permission
// bits kept) through an AtomicFile.
platform::Result<void> CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace foundation
