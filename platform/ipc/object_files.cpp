#include "platform/ipc/object_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/environment.h"

namespace platform {

bool IsValidObjectName(std::string_view name) {
  if (name.empty() || name.size() > kMaxObjectNameBytes) return false;
  if (name == "." || name == "..") return false;
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

UniqueFd OpenObjectFile(const std::filesystem::path& path, bool create, int& error) {
  // An unsafe runtime folder yields no folder at all: never fall back to the
  // current one.
  if (!path.is_absolute()) {
    error = EACCES;
    return UniqueFd();
  }
  int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW;
  if (create) flags |= O_CREAT;
  UniqueFd fd(::open(path.c_str(), flags, 0600));
  if (!fd.Valid()) {
    error = errno;
    return fd;
  }
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) {
    error = errno;
    return UniqueFd();
  }
  // Another user's file in our folder is never trusted, whatever its mode.
  if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    error = EPERM;
    return UniqueFd();
  }
  error = 0;
  return fd;
}

std::filesystem::path ObjectDir(const char* kind, bool create) {
  if (create) return RuntimeSubDir(kind);
  const std::filesystem::path runtime = ExistingRuntimeDir();
  return runtime.empty() ? runtime : runtime / kind;
}

}  // namespace platform
