#include "foundation/timer.h"

#include <map>
#include <mutex>

#include "platform/window/thread_timer.h"

namespace foundation {

namespace {

struct TimerMap {
  std::mutex lock;
  std::map<uint32_t, ZTimer*> timers;
};

TimerMap& TheTimers() {
  static TimerMap* timers = new TimerMap;  // timer threads may outlive static destruction
  return *timers;
}

}  // namespace

ZTimer::ZTimer(ITimer* owner, uint32_t intervalMs) : m_Owner(owner), m_Interval(intervalMs) {}

ZTimer::~ZTimer() {
  Stop();
  m_Owner = nullptr;
}

uint32_t ZTimer::Start(uint32_t intervalMs) {
  TimerMap& map = TheTimers();
  std::lock_guard guard(map.lock);
  m_Interval = intervalMs;
  const uint32_t old = m_Id;
  const uint32_t id = platform::SetThreadTimer(old, intervalMs, &ZTimer::TimerProc);
  if (old != 0 && id != old) {
    // Started again on another thread: the old thread's timer must not tick on.
    platform::KillThreadTimer(old);
    map.timers.erase(old);
  }
  if (id != 0) map.timers[id] = this;
  m_Id = id;
  return id;
}

void ZTimer::Stop() {
  TimerMap& map = TheTimers();
  std::lock_guard guard(map.lock);
  const uint32_t id = m_Id;
  if (id == 0) return;
  platform::KillThreadTimer(id);
  map.timers.erase(id);
  m_Id = 0;
}

void ZTimer::TimerProc(platform::WindowHandle, uint32_t msg, uint32_t id, uint32_t tickMs) {
  if (msg != platform::WM_TIMER) return;
  ITimer* owner = nullptr;
  {
    TimerMap& map = TheTimers();
    std::lock_guard guard(map.lock);
    auto it = map.timers.find(id);
    if (it == map.timers.end()) return;
    owner = it->second->m_Owner;
  }
  if (owner) owner->OnTimer(id, tickMs);
}

}  // namespace foundation
