#include "platform/ipc/name_claim.h"

#include <sys/file.h>

#include <cerrno>

#include "platform/ipc/object_files.h"

namespace platform {

namespace {
constexpr const char* kNameDir = "names";

bool Flock(int fd, int op, int& error) {
  while (::flock(fd, op) != 0) {
    if (errno != EINTR) {
      error = errno;
      return false;
    }
  }
  return true;
}
}  // namespace

std::unique_ptr<NameClaim> NameClaim::Claim(const std::string& name, int& error) {
  if (!IsValidObjectName(name)) {
    error = EINVAL;
    return nullptr;
  }
  UniqueFd fd = OpenObjectFile(ObjectDir(kNameDir, true) / name, true, error);
  // Blocks only while a probe holds the exclusive lock for its moment.
  if (!fd.Valid() || !Flock(fd.Get(), LOCK_SH, error)) return nullptr;
  return std::unique_ptr<NameClaim>(new NameClaim(std::move(fd)));
}

bool NameClaim::IsClaimed(const std::string& name) {
  if (!IsValidObjectName(name)) return false;
  int error = 0;
  UniqueFd fd = OpenObjectFile(ObjectDir(kNameDir, false) / name, false, error);
  if (!fd.Valid()) return false;
  if (Flock(fd.Get(), LOCK_EX | LOCK_NB, error)) {
    ::flock(fd.Get(), LOCK_UN);
    return false;
  }
  return error == EWOULDBLOCK;
}

}  // namespace platform
