#include "foundation/timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/window/message_loop.h"

namespace foundation {
namespace {

class TickLog : public ITimer {
 public:
  void OnTimer(uint32_t id, uint32_t tickMs) override {
    ids.push_back(id);
    ticks.push_back(tickMs);
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<uint32_t> ids;
  std::vector<uint32_t> ticks;
  std::vector<std::thread::id> threads;
};

int PumpPending() {
  int n = 0;
  platform::Msg msg;
  while (platform::PeekMessage(msg, true)) {
    platform::DispatchMessage(msg);
    ++n;
  }
  return n;
}

class ZTimerTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::InstallClock(m_Clock); }
  void TearDown() override { platform::InstallClock(std::make_shared<platform::SystemClock>()); }
  void Advance(int ms) { m_Clock->Advance(std::chrono::milliseconds(ms)); }

  std::shared_ptr<platform::ManualClock> m_Clock = std::make_shared<platform::ManualClock>();
};

TEST_F(ZTimerTest, TicksReachTheOwnerOnTheStartingThreadWhilePumping) {
  TickLog log;
  ZTimer timer(&log, 2000);
  const uint32_t id = timer.Start(2000);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(timer.GetId(), id);
  Advance(1999);
  PumpPending();
  EXPECT_TRUE(log.ids.empty());
  Advance(1);
  PumpPending();
  Advance(2000);
  PumpPending();
  EXPECT_EQ(log.ids, (std::vector<uint32_t>{id, id}));
  EXPECT_EQ(log.ticks, (std::vector<uint32_t>{2000, 4000}));
  EXPECT_EQ(log.threads[0], std::this_thread::get_id());
}

TEST_F(ZTimerTest, StartingTwiceKeepsOneIdAndTheNewInterval) {
  TickLog log;
  ZTimer timer(&log);
  const uint32_t id = timer.Start(200);
  Advance(150);
  EXPECT_EQ(timer.Start(200), id);  // moves the tick 200 ms further out
  Advance(150);
  PumpPending();
  EXPECT_TRUE(log.ids.empty());
  Advance(50);
  PumpPending();
  EXPECT_EQ(log.ids.size(), 1u);
  EXPECT_EQ(timer.Start(1000), id);
  EXPECT_EQ(timer.GetInterval(), 1000u);
  Advance(999);
  PumpPending();
  EXPECT_EQ(log.ids.size(), 1u);
  Advance(1);
  PumpPending();
  EXPECT_EQ(log.ids.size(), 2u);
}

TEST_F(ZTimerTest, StopFromAnotherThreadEndsTheTicks) {
  TickLog log;
  ZTimer timer(&log);
  timer.Start(2000);
  std::thread reader([&] { timer.Stop(); });  // as a mail worker stopping the main window's timer
  reader.join();
  EXPECT_EQ(timer.GetId(), 0u);
  Advance(10000);
  PumpPending();
  EXPECT_TRUE(log.ids.empty());
  // A stopped timer starts again under a new id.
  EXPECT_NE(timer.Start(100), 0u);
}

TEST_F(ZTimerTest, DestroyingTheTimerStopsIt) {
  TickLog log;
  {
    ZTimer timer(&log);
    timer.Start(100);
  }
  Advance(1000);
  PumpPending();
  EXPECT_TRUE(log.ids.empty());
}

TEST_F(ZTimerTest, TimersOfTwoThreadsTickOnTheirOwnThreads) {
  TickLog mainLog, workerLog;
  ZTimer mainTimer(&mainLog);
  mainTimer.Start(100);
  std::atomic<bool> started{false}, done{false};
  std::thread::id workerId;
  std::thread worker([&] {
    ZTimer timer(&workerLog);
    timer.Start(100);
    started = true;
    platform::Msg msg;
    while (workerLog.ids.empty() && platform::GetMessage(msg)) platform::DispatchMessage(msg);
    done = true;
  });
  workerId = worker.get_id();
  while (!started) std::this_thread::yield();
  Advance(100);
  worker.join();
  EXPECT_TRUE(done);
  EXPECT_TRUE(mainLog.ids.empty());  // not pumped yet
  PumpPending();
  ASSERT_EQ(mainLog.ids.size(), 1u);
  EXPECT_EQ(mainLog.threads[0], std::this_thread::get_id());
  EXPECT_EQ(workerLog.threads[0], workerId);
}

}  // namespace
}  // namespace foundation
