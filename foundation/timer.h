#pragma once
// Window-less timers that call an object back on the thread that started
// them, while that thread pumps its messages.
//
// Lock order: the process-wide timer-map lock, then the platform's locks
// (SetThreadTimer, KillThreadTimer). OnTimer runs with no lock held.

#include <atomic>
#include <cstdint>

#include "platform/window/messages.h"

namespace foundation {

class ITimer {
 public:
  virtual ~ITimer() = default;
  virtual void OnTimer(uint32_t id, uint32_t tickMs) = 0;
};

class ZTimer {
 public:
  explicit ZTimer(ITimer* owner = nullptr, uint32_t intervalMs = 0);
  ~ZTimer();
  ZTimer(const ZTimer&) = delete;
  ZTimer& operator=(const ZTimer&) = delete;

  // Call on the thread that is to receive the ticks. A running timer keeps its
  // id and counts the new interval from now. Returns the id.
  uint32_t Start(uint32_t intervalMs);
  // Safe from any thread: no tick reaches the owner after it returns (except
  // one already being delivered on the timer's thread).
  void Stop();

  uint32_t GetId() const { return m_Id.load(); }
  uint32_t GetInterval() const { return m_Interval.load(); }

  static void TimerProc(platform::WindowHandle hwnd, uint32_t msg, uint32_t id, uint32_t tickMs);

 private:
  std::atomic<uint32_t> m_Id{0};  // 0 when not running
  std::atomic<ITimer*> m_Owner;
  std::atomic<uint32_t> m_Interval;
};

}  // namespace foundation
