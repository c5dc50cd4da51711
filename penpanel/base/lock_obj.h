#pragma once
// ZLockObj: a named lock, recursive for the thread that holds it, shared with
// every process that opens the same name. Across processes it is the suite's
// named lock "ZLockObj_20230228:<name>" (the kernel drops it with a dead
// owner); within the process an owner thread and a hold count sit on top.
// An object opened with an empty name gets a fresh UUID name, so it is in
// effect private to the process.

#include <QString>

#include <memory>
#include <mutex>
#include <thread>

namespace platform {
class NamedMutex;
}

namespace penpanel {

inline constexpr const char* kLockObjKeyPrefix = "ZLockObj_20230228:";
inline constexpr int kLockObjTryLockMs = 1;
inline constexpr int kLockObjRetrySleepMs = 1;

class ZLockObj {
 public:
  ZLockObj();
  ~ZLockObj();  // one Unlock, then the named lock is released
  ZLockObj(const ZLockObj&) = delete;
  ZLockObj& operator=(const ZLockObj&) = delete;

  // An empty `name` is replaced (in the caller's variable too) by a new UUID
  // text. With `tryLock`, returns Lock(1 ms); otherwise whether it opened.
  bool Open(QString& name, bool tryLock);
  // Negative `timeoutMs` waits without limit; 0 makes one attempt.
  bool Lock(int timeoutMs);
  void Unlock();
  bool IsLocked() const;
  bool IsOpen() const;

  // True when some live process holds a lock of that name right now.
  static bool Exists(const QString& name);

 private:
  bool TryTake();

  mutable std::mutex m_Guard;  // guards the named lock's use and the owner record
  std::unique_ptr<platform::NamedMutex> m_Named;
  std::thread::id m_Owner;
  long long m_Count = 0;
};

// Takes a ZLockObj without limit for the scope; a null pointer does nothing.
class ZLockGuard {
 public:
  explicit ZLockGuard(ZLockObj* lock) : m_Lock(lock) {
    if (m_Lock) m_Lock->Lock(-1);
  }
  ~ZLockGuard() {
    if (m_Lock) m_Lock->Unlock();
  }
  ZLockGuard(const ZLockGuard&) = delete;
  ZLockGuard& operator=(const ZLockGuard&) = delete;

 private:
  ZLockObj* m_Lock;
};

}  // namespace penpanel
