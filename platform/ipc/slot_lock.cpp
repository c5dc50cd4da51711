#include "platform/ipc/slot_lock.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/ipc/object_files.h"

namespace platform {

namespace {

constexpr const char* kLockDir = "locks";
constexpr const char* kSlotSuffix = ".slot";

bool SetWholeFileLock(int fd, short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;  // to the end of the file, however long it grows
  while (::fcntl(fd, F_OFD_SETLKW, &fl) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<SlotLock> SlotLock::Open(const std::string& kernelName, int& error) {
  error = 0;
  if (!IsValidObjectName(kernelName)) {
    error = EINVAL;
    return nullptr;
  }
  const std::string file = kernelName + kSlotSuffix;
  // Every send opens the lock: make the folder private only when it is missing.
  UniqueFd fd = OpenObjectFile(ObjectDir(kLockDir, false) / file, true, error);
  if (!fd.Valid() && error == ENOENT) fd = OpenObjectFile(ObjectDir(kLockDir, true) / file, true, error);
  if (!fd.Valid()) return nullptr;
  return std::unique_ptr<SlotLock>(new SlotLock(std::move(fd)));
}

SlotLock::~SlotLock() = default;

bool SlotLock::Lock() {
  m_Threads.lock();
  if (SetWholeFileLock(m_Fd.Get(), F_WRLCK)) return true;
  m_Threads.unlock();
  return false;
}

void SlotLock::Unlock() {
  SetWholeFileLock(m_Fd.Get(), F_UNLCK);
  m_Threads.unlock();
}

}  // namespace platform
