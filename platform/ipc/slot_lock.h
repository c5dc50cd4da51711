#pragma once
// The slot lock of a mailbox whose kernel name is K: an OFD write lock
// (F_OFD_SETLKW) on the whole of <runtime>/locks/K.slot. The kernel drops it
// when its holder dies, so a crashed peer never freezes the slot. Every
// program of the suite uses this derivation; whoever opens the mailbox, owner
// or sender, creates or opens the lock file.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ipc/unique_fd.h"

namespace platform {

// A holder gets this long: a peer that stopped while holding the lock must
// not freeze every other sender for ever.
inline constexpr uint32_t kSlotLockWaitMs = 3000;

class SlotLock {
 public:
  // Null on failure with `error` (an errno value).
  static std::unique_ptr<SlotLock> Open(const std::string& kernelName, int& error);
  ~SlotLock();
  SlotLock(const SlotLock&) = delete;
  SlotLock& operator=(const SlotLock&) = delete;

  // Waits up to `waitMs`; false when the lock was not had by then (`error`
  // ETIMEDOUT) or the system refuses it. Threads sharing this object also
  // take turns, within the same time.
  bool Lock(uint32_t waitMs = kSlotLockWaitMs, int* error = nullptr);
  void Unlock();

 private:
  explicit SlotLock(UniqueFd fd) : m_Fd(std::move(fd)) {}

  UniqueFd m_Fd;
  std::timed_mutex m_Threads;  // one open file description counts as one holder
};

// RAII holder of a SlotLock.
class SlotLockGuard {
 public:
  explicit SlotLockGuard(SlotLock& lock) : m_Lock(lock), m_Held(lock.Lock()) {}
  ~SlotLockGuard() {
    if (m_Held) m_Lock.Unlock();
  }
  SlotLockGuard(const SlotLockGuard&) = delete;
  SlotLockGuard& operator=(const SlotLockGuard&) = delete;
  bool Held() const { return m_Held; }

 private:
  SlotLock& m_Lock;
  bool m_Held;
};

}  // namespace platform
