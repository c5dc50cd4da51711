#pragma once
// ZResumeWatch: tells a resume from sleep by the gap between two main-window
// ticks. The ticks come every 2 seconds; a gap of more than 10 seconds means
// the machine slept (or the main thread was blocked that long).

#include <cstdint>

namespace penhost {

class ZResumeWatch {
 public:
  static constexpr int64_t kResumeGapSeconds = 10;

  // Takes the time of this tick in whole seconds; true when it lies more than
  // kResumeGapSeconds after the previous tick. The first tick only remembers;
  // a clock that went back does not count.
  bool OnTick(int64_t nowSeconds) {
    bool resumed = m_HasLast && nowSeconds - m_LastTick > kResumeGapSeconds;
    m_LastTick = nowSeconds;
    m_HasLast = true;
    return resumed;
  }

 private:
  int64_t m_LastTick = 0;
  bool m_HasLast = false;
};

}  // namespace penhost
