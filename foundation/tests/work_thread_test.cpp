#include "foundation/work_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <vector>

#include "platform/core/clock.h"
#include "tests/support/temp_dir.h"

namespace foundation {
namespace {

class Recorder : public CPackHandle {
 public:
  void HandlePack(const ZCmdPack& pack) override {
    std::unique_lock guard(lock);
    seen.push_back(pack.nCmd);
    if (pack.nCmd == 99) {
      if (atGate) atGate();
      gateReached = true;
      changed.notify_all();
      changed.wait(guard, [&] { return gateOpen; });
    }
    changed.notify_all();
  }
  void Open() {
    std::lock_guard guard(lock);
    gateOpen = true;
    changed.notify_all();
  }
  bool WaitGate() {
    std::unique_lock guard(lock);
    return changed.wait_for(guard, std::chrono::seconds(5), [&] { return gateReached; });
  }
  std::vector<int> Seen() {
    std::lock_guard guard(lock);
    return seen;
  }

  std::mutex lock;
  std::condition_variable changed;
  std::vector<int> seen;
  bool gateReached = false;
  bool gateOpen = false;
  std::function<void()> atGate;  // run by the worker when record 99 reaches the gate
};

TEST(ZWorkThread, RefusesPostsUntilStartedThenRunsInOrder) {
  Recorder rec;
  ZWorkThread worker(&rec);
  EXPECT_FALSE(worker.PostCmd(ZCmdPack(1)));
  worker.Start();
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(worker.PostCmd(ZCmdPack(i)));
  ASSERT_TRUE(testing_support::WaitUntil([&] { return rec.Seen().size() == 5; }));
  EXPECT_EQ(rec.Seen(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(ZWorkThread, EqualityIgnoresTextAndHasCmdSeesTheCurrentRecord) {
  ZCmdPack a(7), b(7);
  a.strText = "one";
  b.strText = "two";
  EXPECT_EQ(a, b);
  b.nExtra3 = 1;
  EXPECT_FALSE(a == b);

  Recorder rec;
  ZWorkThread worker(&rec);
  worker.Start();
  worker.PostCmd(ZCmdPack(99));
  ASSERT_TRUE(rec.WaitGate());
  worker.PostCmd(a);
  EXPECT_TRUE(worker.HasCmd(ZCmdPack(7), false));
  EXPECT_FALSE(worker.HasCmd(ZCmdPack(99), false));
  EXPECT_TRUE(worker.HasCmd(ZCmdPack(99), true));
  rec.Open();
}

TEST(ZWorkThread, PostUniqueReplacesMatchesAndDropsSameKind) {
  Recorder rec;
  ZWorkThread worker(&rec);
  worker.Start();
  worker.PostCmd(ZCmdPack(99));
  ASSERT_TRUE(rec.WaitGate());
  ZCmdPack older(101), newer(101);
  older.nParam = 1;
  newer.nParam = 2;
  worker.PostCmd(older);
  worker.PostCmd(ZCmdPack(5));
  auto sameKind = [](const ZCmdPack& n, const ZCmdPack& q) { return q.nCmd == n.nCmd; };
  EXPECT_TRUE(worker.PostCmdUnique(newer, sameKind));
  EXPECT_FALSE(worker.HasCmd(older, false));
  EXPECT_TRUE(worker.HasCmd(newer, false));
  // Nothing matches and a record of the same kind is queued: the new one is dropped.
  ZCmdPack third(5);
  third.nParam = 3;
  EXPECT_TRUE(worker.PostCmdUnique(third, [](const ZCmdPack&, const ZCmdPack&) { return false; }));
  EXPECT_FALSE(worker.HasCmd(third, false));
  rec.Open();
  ASSERT_TRUE(testing_support::WaitUntil([&] { return rec.Seen().size() == 3; }));
  EXPECT_EQ(rec.Seen(), (std::vector<int>{99, 5, 101}));
}

TEST(ZWorkThread, StopWaitsForTheRecordInHandAndKeepsTheQueue) {
  Recorder rec;
  auto worker = std::make_unique<ZWorkThread>(&rec);
  // The stop is asked while record 99 is in hand (by its own handler, which only raises the flag),
  // so record 1 is queued after it for certain.
  rec.atGate = [&] { worker->Stop(); };
  worker->Start();
  worker->PostCmd(ZCmdPack(99));
  ASSERT_TRUE(rec.WaitGate());
  worker->PostCmd(ZCmdPack(1));
  auto stopped = std::async(std::launch::async, [&] { worker->Stop(); });
  EXPECT_EQ(stopped.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  rec.Open();
  stopped.get();
  EXPECT_EQ(rec.Seen(), std::vector<int>{99});
  EXPECT_FALSE(worker->PostCmd(ZCmdPack(2)));
  EXPECT_EQ(worker->PendingCount(), 1u);
  // Destroying the worker with a queued record does not handle it.
  worker.reset();
  EXPECT_EQ(rec.Seen(), std::vector<int>{99});
}

TEST(ZPtrQueue, PopTimesOutOnTheClockAndStopWins) {
  auto clock = std::make_shared<platform::ManualClock>();
  platform::InstallClock(clock);
  ZPtrQueue<int> queue;
  auto popped = std::async(std::launch::async, [&] {
    std::unique_ptr<int> out;
    return queue.Pop(out);
  });
  EXPECT_EQ(popped.wait_for(std::chrono::milliseconds(30)), std::future_status::timeout);
  // The popper may take its deadline late on a busy machine: move the clock on
  // until it has passed whatever deadline it took.
  do {
    clock->Advance(std::chrono::milliseconds(1000));
  } while (popped.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready);
  EXPECT_EQ(popped.get(), ZPtrQueue<int>::kTimeout);
  platform::InstallClock(std::make_shared<platform::SystemClock>());

  EXPECT_FALSE(queue.Push(nullptr));
  EXPECT_TRUE(queue.Push(std::make_unique<int>(4)));
  std::unique_ptr<int> out;
  EXPECT_EQ(queue.Pop(out), ZPtrQueue<int>::kPopped);
  EXPECT_EQ(*out, 4);
  queue.Push(std::make_unique<int>(5));
  queue.Stop();
  EXPECT_EQ(queue.Pop(out), ZPtrQueue<int>::kStopped);
}

}  // namespace
}  // namespace foundation
