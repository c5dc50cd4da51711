/*
 * Drives a ZWorkThread with a Handler that stores every record it is given, to check queueing,
 * order, duplicate removal, stopping and restarting. Tests set the handler, start the thread and
 * post, then wait on the handler's count or its started flag, because handling happens on the
 * other thread. A kBlock record holds the thread inside HandlePack until release is set, so the
 * queue can be examined while nothing is taken from it.
 */
#include "penpanel/base/cmd_pack_worker.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace penpanel {
namespace {

using testing_support::WaitUntil;

class Handler : public CPackHandle {
 public:
  void HandlePack(ZCmdPack& pack) override {
    if (pack.nCmd == kBlock) {
      // Tells the test that the record has left the queue and the thread is now held here.
      started = true;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Locked only after the wait, so Count() can be called while the thread is held; a blocked
    // record is not counted until it is released.
    std::lock_guard lock(mutex);
    handled.push_back(pack);
  }
  static constexpr int kBlock = 99;
  std::mutex mutex;
  std::vector<ZCmdPack> handled;
  std::atomic<bool> started{false};
  // Stays set once set, so a later kBlock record would pass straight through.
  std::atomic<bool> release{false};
  size_t Count() {
    std::lock_guard lock(mutex);
    return handled.size();
  }
};

// Starts `t` for `h` and waits until `h` holds a record that blocks it.
void StartBlocked(ZWorkThread& t, Handler& h) {
  t.SetPackHandle(&h);
  t.Start();
  t.PostCmd(ZCmdPack(Handler::kBlock, 0));
  // A failed ASSERT returns from this helper only, which is why callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE.
  ASSERT_TRUE(WaitUntil([&] { return h.started.load(); }));
}

TEST(PenpanelWorkThread, PostBeforeStartIsRefusedAndStopOfUnstartedReturns) {
  Handler h;
  // Declared after the handler and so destroyed before it; the thread must not outlive the object
  // it calls.
  ZWorkThread t;
  t.SetPackHandle(&h);
  EXPECT_FALSE(t.PostCmd(ZCmdPack(1, 0)));
  EXPECT_TRUE(t.Stop());
  t.Start();
  EXPECT_TRUE(t.PostCmd(ZCmdPack(2, 0)));
  EXPECT_TRUE(WaitUntil([&] { return h.Count() == 1; }));
  // Record 2 comes first, so the refused record 1 was not kept for later. With no more records to
  // come, the vector can be read without the mutex.
  EXPECT_EQ(h.handled[0].nCmd, 2);
}

TEST(PenpanelWorkThread, RecordsFromSeveralThreadsAreHandledInQueueOrderOneAtATime) {
  Handler h;
  ZWorkThread t;
  t.SetPackHandle(&h);
  t.Start();
  std::vector<std::thread> posters;
  for (int p = 0; p < 4; ++p) {
    posters.emplace_back([&, p] {
      for (int i = 0; i < 100; ++i) t.PostCmd(ZCmdPack(p, i));
    });
  }
  for (auto& th : posters) th.join();
  ASSERT_TRUE(WaitUntil([&] { return h.Count() == 400; }));
  std::vector<int64_t> next(4, 0);
  // next[p] is the parameter expected next from poster p. Posters may interleave, as in (0,0),
  // (2,0), (0,1), but each one's own parameters must run from 0 to 99 without a gap.
  for (const ZCmdPack& pack : h.handled) EXPECT_EQ(pack.nParam, next[pack.nCmd]++);
}

TEST(PenpanelWorkThread, HasCmdSeesTheRecordBeingHandledAndIgnoresText) {
  Handler h;
  ZWorkThread t;
  t.SetPackHandle(&h);
  t.Start();
  ZCmdPack block(Handler::kBlock, 5);
  block.strText = "one";
  t.PostCmd(block);
  ASSERT_TRUE(WaitUntil([&] { return h.started.load(); }));
  ZCmdPack same(Handler::kBlock, 5);
  same.strText = "other";
  EXPECT_TRUE(t.HasCmd(same));
  h.release = true;
  ASSERT_TRUE(WaitUntil([&] { return h.Count() == 1; }));
  // The record is stored before HandlePack returns, so for a moment it may still be the current
  // one; hence a wait instead of a direct check.
  EXPECT_TRUE(WaitUntil([&] { return !t.HasCmd(same); }));
}

TEST(PenpanelWorkThread, StopWaitsForTheCurrentRecordAndKeepsTheRest) {
  Handler h;
  ZWorkThread t;
  t.SetPackHandle(&h);
  t.Start();
  t.PostCmd(ZCmdPack(Handler::kBlock, 0));
  t.PostCmd(ZCmdPack(1, 0));
  t.PostCmd(ZCmdPack(2, 0));
  ASSERT_TRUE(WaitUntil([&] { return h.started.load(); }));
  // Stop() blocks this thread, so another one has to release the handler. The delay lets Stop()
  // begin first; otherwise the worker could go on to record 1.
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    h.release = true;
  });
  EXPECT_TRUE(t.Stop());
  releaser.join();
  EXPECT_EQ(h.Count(), 1u);
  EXPECT_EQ(t.GetCmdCount(), 2);
  t.Start();  // goes on with the queued records
  EXPECT_TRUE(WaitUntil([&] { return h.Count() == 3; }));
}

TEST(PenpanelWorkThread, PostCmdUniqueDropsASecondOfTheSameCommand) {
  Handler h;
  ZWorkThread t;
  ASSERT_NO_FATAL_FAILURE(StartBlocked(t, h));
  t.PostCmdUnique(ZCmdPack(3, 1), nullptr);
  // Dropped because command 3 is already queued; the differing parameter does not count.
  t.PostCmdUnique(ZCmdPack(3, 2), nullptr);
  EXPECT_EQ(t.GetCmdCount(), 1);
  // The predicate removes queued records first.
  t.PostCmdUnique(ZCmdPack(3, 3), [](const ZCmdPack& n, const ZCmdPack& q) { return q.nCmd == n.nCmd; });
  EXPECT_EQ(t.GetCmdCount(), 1);
  h.release = true;
  ASSERT_TRUE(WaitUntil([&] { return h.Count() == 2; }));
  // Index 0 is the blocking record. The predicate removed (3,1), so (3,3) found no duplicate and
  // took its place.
  EXPECT_EQ(h.handled[1].nParam, 3);
}

// The current record is a default one until the first record was handled,
// and one numbered -1 afterwards; the first handler set stays.
TEST(PenpanelWorkThread, CurrentRecordAndHandlerSetOnce) {
  Handler first, second;
  ZWorkThread t;
  t.SetPackHandle(&first);
  t.SetPackHandle(&second);
  // Starts with values other than the defaults, so the check below shows that GetCurPack overwrote
  // them.
  ZCmdPack cur(5, 5);
  EXPECT_TRUE(t.GetCurPack(cur));
  EXPECT_EQ(cur.nCmd, 0);
  t.Start();
  t.PostCmd(ZCmdPack(7, 1));
  ASSERT_TRUE(WaitUntil([&] { return first.Count() == 1; }));
  EXPECT_TRUE(WaitUntil([&] { return t.GetCurPack(cur) && cur.nCmd == -1; }));
  EXPECT_EQ(second.Count(), 0u);
}

// The queue has no limit; records cleared from it are never handled and the
// thread goes on with the next one posted.
TEST(PenpanelWorkThread, UnboundedQueueAndClearCmds) {
  Handler h;
  ZWorkThread t;
  ASSERT_NO_FATAL_FAILURE(StartBlocked(t, h));
  constexpr int kMany = 10001;
  int accepted = 0;
  for (int i = 0; i < kMany; ++i) accepted += t.PostCmd(ZCmdPack(1, i)) ? 1 : 0;
  EXPECT_EQ(accepted, kMany);
  EXPECT_EQ(t.GetCmdCount(), kMany);
  // Leaves the record being handled alone: of 10003 accepted records only the blocking one and
  // record 2 reach the handler.
  t.ClearCmds();
  EXPECT_TRUE(t.IsQueueEmpty());
  h.release = true;
  EXPECT_TRUE(t.PostCmd(ZCmdPack(2, 0)));
  ASSERT_TRUE(WaitUntil([&] { return h.Count() == 2; }));
  EXPECT_EQ(h.handled[1].nCmd, 2);
  EXPECT_TRUE(t.Stop());
  EXPECT_FALSE(t.PostCmd(ZCmdPack(3, 0)));  // stopped: refused again
}

}  // namespace
}  // namespace penpanel
