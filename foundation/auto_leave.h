#pragma once
// A scoped guard over an entered lock (std::mutex or std::recursive_mutex)
// that leaves it exactly once: at the end of the scope, or earlier on Leave.

#include <mutex>

namespace foundation {

template <class Mutex>
class ZAutoLeave {
 public:
  // Enters the lock.
  explicit ZAutoLeave(Mutex& lock) : m_Lock(&lock) { lock.lock(); }
  // Takes over a lock the caller has entered.
  ZAutoLeave(Mutex& lock, std::adopt_lock_t) : m_Lock(&lock) {}
  ~ZAutoLeave() { Leave(); }
  ZAutoLeave(const ZAutoLeave&) = delete;
  ZAutoLeave& operator=(const ZAutoLeave&) = delete;

  void Leave() {
    if (!m_Lock) return;
    m_Lock->unlock();
    m_Lock = nullptr;
  }

 private:
  Mutex* m_Lock;
};

}  // namespace foundation
