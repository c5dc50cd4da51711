#include "platform/core/clock.h"

#include <atomic>
#include <thread>
#include <vector>

namespace platform {

uint64_t SystemClock::TickMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::chrono::system_clock::time_point SystemClock::Now() { return std::chrono::system_clock::now(); }

void SystemClock::SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void SystemClock::WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint32_t ms) {
  cv.wait_for(lock, std::chrono::milliseconds(ms));
}

ManualClock::ManualClock(std::chrono::system_clock::time_point start) : m_Now(start) {}

uint64_t ManualClock::TickMs() {
  std::lock_guard guard(m_Lock);
  return m_Tick;
}

std::chrono::system_clock::time_point ManualClock::Now() {
  std::lock_guard guard(m_Lock);
  return m_Now;
}

void ManualClock::SleepMs(uint32_t ms) {
  std::unique_lock guard(m_Lock);
  const uint64_t until = m_Tick + ms;
  ++m_Sleepers;
  m_Changed.notify_all();
  m_Changed.wait(guard, [&] { return m_Tick >= until; });
  --m_Sleepers;
}

void ManualClock::WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint32_t ms) {
  // The waiter's condition variable is not ours to notify safely, so wait a
  // short real time and let the caller re-check the manual time.
  if (ms == 0) return;
  cv.wait_for(lock, std::chrono::milliseconds(2));
}

void ManualClock::Advance(std::chrono::milliseconds by) {
  std::lock_guard guard(m_Lock);
  m_Tick += static_cast<uint64_t>(by.count());
  m_Now += by;
  m_Changed.notify_all();
}

void ManualClock::SetNow(std::chrono::system_clock::time_point now) {
  std::lock_guard guard(m_Lock);
  m_Now = now;
  m_Changed.notify_all();
}

int ManualClock::Sleepers() {
  std::lock_guard guard(m_Lock);
  return m_Sleepers;
}

namespace {
// Installed clocks are kept for the life of the process, so a thread still
// holding the previous one never sees it destroyed.
struct ClockSlot {
  std::mutex lock;
  std::vector<std::shared_ptr<IClock>> kept{std::make_shared<SystemClock>()};
  std::atomic<IClock*> current{kept.front().get()};
};
ClockSlot& Slot() {
  static ClockSlot* slot = new ClockSlot;  // never destroyed: used by threads at exit
  return *slot;
}
}  // namespace

IClock& Clock() { return *Slot().current.load(std::memory_order_acquire); }

void InstallClock(std::shared_ptr<IClock> clock) {
  if (!clock) return;
  ClockSlot& slot = Slot();
  std::lock_guard guard(slot.lock);
  slot.current.store(clock.get(), std::memory_order_release);
  slot.kept.push_back(std::move(clock));
}

}  // namespace platform
