#include "platform/window/thread_timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/window/message_loop.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

struct Fired {
  uint32_t id;
  std::thread::id thread;
  uint32_t tick;
};
std::mutex g_FiredLock;
std::vector<Fired> g_Fired;

void RecordTimer(WindowHandle, uint32_t msg, uint32_t id, uint32_t tick) {
  std::lock_guard guard(g_FiredLock);
  if (msg == WM_TIMER) g_Fired.push_back({id, std::this_thread::get_id(), tick});
}

size_t FiredCount() {
  std::lock_guard guard(g_FiredLock);
  return g_Fired.size();
}

// Dispatches what this thread has now; returns the number of messages.
int PumpPending() {
  int n = 0;
  Msg msg;
  while (PeekMessage(msg, true)) {
    DispatchMessage(msg);
    ++n;
  }
  return n;
}

class ThreadTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallClock(m_Clock);
    std::lock_guard guard(g_FiredLock);
    g_Fired.clear();
  }
  void TearDown() override { InstallClock(std::make_shared<SystemClock>()); }
  void Advance(int ms) { m_Clock->Advance(std::chrono::milliseconds(ms)); }

  std::shared_ptr<ManualClock> m_Clock = std::make_shared<ManualClock>();
};

TEST_F(ThreadTimerTest, FiresOnItsThreadOnlyWhenDueAndOnlyWhilePumping) {
  const uint32_t id = SetThreadTimer(0, 100, &RecordTimer);
  ASSERT_NE(id, 0u);
  Advance(99);
  EXPECT_EQ(PumpPending(), 0);
  Advance(1);
  // Another thread's pump never sees this thread's timer.
  std::thread other([] { EXPECT_EQ(PumpPending(), 0); });
  other.join();
  EXPECT_EQ(PumpPending(), 1);
  ASSERT_EQ(FiredCount(), 1u);
  EXPECT_EQ(g_Fired[0].id, id);
  EXPECT_EQ(g_Fired[0].thread, std::this_thread::get_id());
  EXPECT_EQ(g_Fired[0].tick, 100u);
  // A long pause without pumping gives one WM_TIMER, not a burst.
  Advance(1000);
  EXPECT_EQ(PumpPending(), 1);
  Advance(99);
  EXPECT_EQ(PumpPending(), 0);
  EXPECT_TRUE(KillThreadTimer(id));
  EXPECT_FALSE(KillThreadTimer(id));
}

TEST_F(ThreadTimerTest, SettingAnExistingIdReArmsItWithTheNewInterval) {
  const uint32_t id = SetThreadTimer(0, 100, &RecordTimer);
  Advance(80);
  EXPECT_EQ(SetThreadTimer(id, 300, &RecordTimer), id);
  Advance(299);
  EXPECT_EQ(PumpPending(), 0);
  Advance(1);
  EXPECT_EQ(PumpPending(), 1);
  // Another timer gets another id.
  const uint32_t second = SetThreadTimer(0, 50, &RecordTimer);
  EXPECT_NE(second, id);
  KillThreadTimer(id);
  KillThreadTimer(second);
}

TEST_F(ThreadTimerTest, KilledFromAnotherThreadItStopsAtOnce) {
  const uint32_t id = SetThreadTimer(0, 100, &RecordTimer);
  Advance(100);
  Msg msg;
  ASSERT_TRUE(PeekMessage(msg, true));  // WM_TIMER taken, not yet dispatched
  ASSERT_EQ(msg.message, WM_TIMER);
  std::thread killer([id] { EXPECT_TRUE(KillThreadTimer(id)); });
  killer.join();
  DispatchMessage(msg);
  Advance(500);
  EXPECT_EQ(PumpPending(), 0);
  EXPECT_EQ(FiredCount(), 0u);
}

TEST_F(ThreadTimerTest, GetMessageWakesForATimerOfTheManualClock) {
  std::atomic<uint32_t> id{0};
  std::thread owner([&] {
    id = SetThreadTimer(0, 2000, &RecordTimer);
    Msg msg;
    while (GetMessage(msg)) {
      DispatchMessage(msg);
      if (FiredCount() > 0) break;
    }
  });
  while (id == 0) std::this_thread::yield();
  Advance(2000);
  owner.join();
  ASSERT_EQ(FiredCount(), 1u);
  EXPECT_EQ(g_Fired[0].id, id.load());
  // The thread ended: its timer went with it.
  EXPECT_FALSE(KillThreadTimer(id));
}

}  // namespace
}  // namespace platform
