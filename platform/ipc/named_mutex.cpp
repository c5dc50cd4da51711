#include "platform/ipc/named_mutex.h"

#include <sys/file.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/ipc/object_files.h"

namespace platform {

namespace {
constexpr const char* kMutexDir = "mutex";
// flock has no time-out: a bounded wait retries at this pace.
constexpr int kRetryMs = 1;
}  // namespace

NamedMutex::NamedMutex(std::string name) : m_Name(std::move(name)) {}

NamedMutex::~NamedMutex() = default;  // closing the descriptor drops the lock

bool NamedMutex::OpenFile() {
  if (m_Fd.Valid()) return true;
  if (!IsValidObjectName(m_Name)) {
    m_Error = EINVAL;
    return false;
  }
  m_Fd = OpenObjectFile(ObjectDir(kMutexDir, true) / m_Name, true, m_Error);
  return m_Fd.Valid();
}

bool NamedMutex::TryLock() {
  if (m_Held) return true;
  if (!OpenFile()) return false;
  while (::flock(m_Fd.Get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) {
      m_Error = errno;
      return false;
    }
  }
  m_Held = true;
  return true;
}

bool NamedMutex::Lock(int timeoutMs) {
  if (m_Held) return true;
  if (!OpenFile()) return false;
  if (timeoutMs < 0) {
    while (::flock(m_Fd.Get(), LOCK_EX) != 0) {
      if (errno != EINTR) {
        m_Error = errno;
        return false;
      }
    }
    m_Held = true;
    return true;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!TryLock()) {
    if (m_Error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
  }
  return true;
}

void NamedMutex::Unlock() {
  // The file stays: removing it would let a waiter lock a name no one else
  // can find any more.
  if (m_Held) ::flock(m_Fd.Get(), LOCK_UN);
  m_Held = false;
}

}  // namespace platform
