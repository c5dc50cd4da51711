#include "platform/ipc/slot_lock.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/ipc/object_files.h"

namespace platform {

namespace {

constexpr const char* kLockDir = "locks";
constexpr const char* kSlotSuffix = ".slot";

// The lock has no time-out of its own: a bounded wait retries, at first
// often, then at this pace.
constexpr auto kRetryPauseMax = std::chrono::milliseconds(10);

// One try (`wait` false) or a wait without limit; 0 or an errno value.
int SetWholeFileLock(int fd, short type, bool wait) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;  // to the end of the file, however long it grows
  while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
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

bool SlotLock::Lock(uint32_t waitMs, int* error) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  int result = ETIMEDOUT;
  if (m_Threads.try_lock_until(deadline)) {
    auto pause = std::chrono::microseconds(100);
    for (;;) {
      result = SetWholeFileLock(m_Fd.Get(), F_WRLCK, false);
      if (result != EAGAIN && result != EACCES) break;
      const auto now = std::chrono::steady_clock::now();
      if (now >= deadline) {
        result = ETIMEDOUT;
        break;
      }
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
      pause = std::min<std::chrono::microseconds>(pause * 2, kRetryPauseMax);
    }
    if (result != 0) m_Threads.unlock();
  }
  if (error) *error = result;
  return result == 0;
}

void SlotLock::Unlock() {
  SetWholeFileLock(m_Fd.Get(), F_UNLCK, true);
  m_Threads.unlock();
}

}  // namespace platform
