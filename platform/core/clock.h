#pragma once
// The one source of time for the suite: monotonic ticks, wall time and sleeps.
// Programs run on SystemClock; tests install a ManualClock so every poll, tick
// and time-out rule can be checked exactly and fast.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace platform {

class IClock {
 public:
  virtual ~IClock() = default;
  // Milliseconds since an arbitrary start; never goes back.
  virtual uint64_t TickMs() = 0;
  // Wall time (may jump, also backwards).
  virtual std::chrono::system_clock::time_point Now() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
  // Waits on `cv` for at most `ms` of this clock's time. May return early or
  // spuriously: callers re-check their condition and the time.
  virtual void WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                       uint32_t ms) = 0;
};

class SystemClock final : public IClock {
 public:
  uint64_t TickMs() override;
  std::chrono::system_clock::time_point Now() override;
  void SleepMs(uint32_t ms) override;
  void WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
               uint32_t ms) override;
};

// Time moves only when the test calls Advance or SetNow. Sleepers wake when
// the clock passes their deadline.
class ManualClock final : public IClock {
 public:
  explicit ManualClock(std::chrono::system_clock::time_point start =
                           std::chrono::system_clock::time_point(std::chrono::seconds(1700000000)));
  uint64_t TickMs() override;
  std::chrono::system_clock::time_point Now() override;
  void SleepMs(uint32_t ms) override;
  void WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
               uint32_t ms) override;

  // Moves ticks and wall time forward together.
  void Advance(std::chrono::milliseconds by);
  // Sets only the wall time (a clock change); ticks stay.
  void SetNow(std::chrono::system_clock::time_point now);
  // Number of threads currently inside SleepMs.
  int Sleepers();

 private:
  std::mutex m_Lock;
  std::condition_variable m_Changed;
  uint64_t m_Tick = 0;
  std::chrono::system_clock::time_point m_Now;
  int m_Sleepers = 0;
};

// The process clock. Chosen once in main() before any thread starts; the
// default is the system clock.
IClock& Clock();
void InstallClock(std::shared_ptr<IClock> clock);

}  // namespace platform
