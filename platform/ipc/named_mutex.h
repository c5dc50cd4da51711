#pragma once
// An instance mutex or named lock N: an exclusive flock on <runtime>/mutex/N.
// The kernel drops it when the holder's process ends in any way. Two objects
// of one name exclude each other also inside one process; one object is used
// by one thread at a time (a per-thread recursion layer may sit on top).

#include <string>

#include "platform/ipc/unique_fd.h"

namespace platform {

class NamedMutex {
 public:
  explicit NamedMutex(std::string name);
  ~NamedMutex();  // releases a held lock
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  // False at once when another holder has it, or when it cannot be opened.
  bool TryLock();
  // Waits up to `timeoutMs` (real time); negative waits without limit.
  bool Lock(int timeoutMs);
  void Unlock();
  bool IsHeld() const { return m_Held; }
  // errno of the last failure; EWOULDBLOCK when another holder had it.
  int LastError() const { return m_Error; }

 private:
  bool OpenFile();

  std::string m_Name;
  UniqueFd m_Fd;
  bool m_Held = false;
  int m_Error = 0;
};

}  // namespace platform
