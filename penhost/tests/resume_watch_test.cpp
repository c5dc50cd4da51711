#include "penhost/resume_watch.h"

#include <gtest/gtest.h>

namespace penhost {
namespace {

TEST(ZResumeWatch, OnlyAGapOfMoreThanTenSecondsIsAResume) {
  struct Step {
    int64_t now;
    bool resumed;
  };
  const Step steps[] = {
      {1000, false},  // the first tick only remembers
      {1002, false},  // the normal 2-second tick
      {1012, false},  // exactly 10 seconds
      {1023, true},   // 11 seconds
      {1025, false},
      {900, false},   // the clock went back
      {902, false},
      {1000, true},   // counted from the tick before, not from the oldest
  };
  ZResumeWatch watch;
  for (const Step& s : steps) EXPECT_EQ(watch.OnTick(s.now), s.resumed) << "tick at " << s.now;
}

}  // namespace
}  // namespace penhost
