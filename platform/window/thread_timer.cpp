#include "platform/window/thread_timer.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/window/window_system.h"

namespace platform {
using namespace window_detail;

uint32_t SetThreadTimer(uint32_t id, uint32_t intervalMs, TimerProc proc) {
  const std::shared_ptr<ThreadQueue>& q = CurrentQueue();
  intervalMs = std::max(intervalMs, kMinTimerIntervalMs);
  WindowSystem& system = WindowSystem::Get();
  std::lock_guard guard(system.lock);
  std::lock_guard queueGuard(q->lock);
  if (q->closed) return 0;
  auto own = q->timers.find(id);
  if (id == 0 || own == q->timers.end()) {
    do {
      id = ++system.nextTimerId;
    } while (id == 0 || system.timerOwners.count(id));
    system.timerOwners[id] = q;
    own = q->timers.emplace(id, ThreadTimer{}).first;
  }
  own->second = ThreadTimer{intervalMs, Clock().TickMs() + intervalMs, proc};
  q->wake.notify_all();
  return id;
}

bool KillThreadTimer(uint32_t id) {
  WindowSystem& system = WindowSystem::Get();
  std::lock_guard guard(system.lock);
  auto owner = system.timerOwners.find(id);
  if (owner == system.timerOwners.end()) return false;
  ThreadQueue& q = *owner->second;
  {
    std::lock_guard queueGuard(q.lock);
    q.timers.erase(id);
    q.wake.notify_all();
  }
  system.timerOwners.erase(owner);
  return true;
}

}  // namespace platform
