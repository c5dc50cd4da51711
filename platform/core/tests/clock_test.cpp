/*
 * Tests the hand-driven clock and the swap of the process-wide one. No time passes on a
 * ManualClock unless a test advances it, so the tick counts are exact.
 */
#include "platform/core/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace platform {
namespace {

TEST(ManualClock, SleepEndsOnlyWhenTimeReachesTheDeadline) {
  ManualClock clock;
  std::atomic<bool> woke{false};
  std::thread sleeper([&] {
    clock.SleepMs(200);
    woke = true;
  });
  while (clock.Sleepers() == 0) std::this_thread::yield();
  clock.Advance(std::chrono::milliseconds(199));
  // Real time, to give a sleeper that woke one millisecond early the chance to show it.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(woke);
  clock.Advance(std::chrono::milliseconds(1));
  sleeper.join();
  EXPECT_TRUE(woke);
  EXPECT_EQ(clock.TickMs(), 200u);
}

TEST(ManualClock, SettingWallTimeBackLeavesTicksAlone) {
  ManualClock clock;
  clock.Advance(std::chrono::seconds(5));
  auto before = clock.Now();
  clock.SetNow(before - std::chrono::hours(1));
  EXPECT_EQ(clock.TickMs(), 5000u);
  EXPECT_LT(clock.Now(), before);
}

TEST(Clock, InstalledClockIsTheProcessClock) {
  auto manual = std::make_shared<ManualClock>();
  InstallClock(manual);
  manual->Advance(std::chrono::milliseconds(42));
  EXPECT_EQ(Clock().TickMs(), 42u);
  // The installed clock outlives the test, so a real one goes back in for later tests.
  InstallClock(std::make_shared<SystemClock>());
  EXPECT_NE(&Clock(), manual.get());
}

}  // namespace
}  // namespace platform
