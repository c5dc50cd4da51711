#pragma once
// Lets the manual clock move by `step` whenever a thread sleeps on it (scan
// settling, option steps and waits), so the tests never wait for real time.

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/core/clock.h"

namespace commands_test {

class ClockDriver {
 public:
  ClockDriver(std::shared_ptr<platform::ManualClock> clock, std::chrono::milliseconds step)
      : m_Clock(std::move(clock)), m_Step(step) {
    m_Thread = std::thread([this] {
      while (!m_Stop.load()) {
        if (m_Clock->Sleepers() > 0) m_Clock->Advance(m_Step);
        std::this_thread::yield();
      }
    });
  }
  ~ClockDriver() {
    m_Stop.store(true);
    m_Thread.join();
  }
  ClockDriver(const ClockDriver&) = delete;
  ClockDriver& operator=(const ClockDriver&) = delete;

 private:
  std::shared_ptr<platform::ManualClock> m_Clock;
  const std::chrono::milliseconds m_Step;
  std::atomic<bool> m_Stop{false};
  std::thread m_Thread;
};

}  // namespace commands_test
