/*
 * Checks how command messages travel from posters to handlers, using a Recorder that registers on
 * construction and stores each message as "name:number". Posted messages wait in a queue until
 * Drain pumps the event loop, while DispatchCmdMsg has called the handlers by the time it returns.
 * The CmdBus fixture installs one bus per test and empties the queue before that bus is destroyed.
 * Handlers are visited in ascending address order, so several tests first work out which recorder
 * has the lower address. The name table and the id map are tested without a bus.
 */
#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/locked_id_map.h"
#include "penpanel/base/tests/qt_app_env.h"

#include <QThread>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace penpanel {
namespace {

// Registered during static initialisation so that it is known before the tests run; GoogleTest
// owns the object and deletes it.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new penpanel_test::QtAppEnvironment);

// Records what it receives; an optional action runs inside OnCmdMsg.
class Recorder : public ICmdMsgHandler {
 public:
  explicit Recorder(std::vector<std::string>* log = nullptr, std::string tag = {})
      : m_Log(log), m_Tag(std::move(tag)) {}
  void OnCmdMsg(QString name, const CmdMsgParam& param) override {
    // A null JSON value converts to 0, so a message without a parameter is recorded as "name:0".
    received.push_back(name.toStdString() + ":" + std::to_string(param.jsParam.asInt()));
    if (m_Log) m_Log->push_back(m_Tag + "<" + name.toStdString());
    // Runs last: if the action throws or dispatches again, this message is already in both
    // records.
    if (action) action(name);
  }
  std::vector<std::string> received;
  std::function<void(const QString&)> action;

 private:
  // Not owned and may be null; a log passed in must outlive the recorder.
  std::vector<std::string>* m_Log;
  std::string m_Tag;
};

CmdMsgParam Param(int v) {
  CmdMsgParam p;
  p.jsParam = v;
  return p;
}

TEST(CmdMsgNames, EightySixDistinctNames) {
  // The set collapses duplicates, so equal sizes mean that no name occurs twice.
  std::set<std::string> names(std::begin(msg::kAllNames), std::end(msg::kAllNames));
  EXPECT_EQ(std::size(msg::kAllNames), 86u);
  EXPECT_EQ(names.size(), 86u);
  EXPECT_STREQ(msg::kAllNames[0], "NewDevConnected");
  EXPECT_STREQ(msg::kAllNames[85], "ResetToDefaultConfig");
}

TEST(LockedIdMap, IdsGrowAndAreNotReused) {
  LockedIdMap<int> map;
  EXPECT_EQ(map.Add(10), 1u);
  EXPECT_EQ(map.Add(20), 2u);
  // Take removes the entry, so a second Take(1) finds nothing, and the next Add returns 3 rather
  // than the freed 1.
  EXPECT_EQ(map.Take(1).value(), 10);
  EXPECT_FALSE(map.Take(1).has_value());
  EXPECT_EQ(map.Add(30), 3u);
}

class CmdBus : public penpanel_test::BaseTest {
 protected:
  // What a test left pending is delivered while its bus lives.
  void TearDown() override { Drain(); }
  void Drain() { penpanel_test::PumpUntil([] { return PendingCmdMsgCount() == 0; }); }

  // Exists before the test body creates its recorders and is destroyed only after TearDown has
  // pumped the queue.
  InstalledCmdSender m_Bus;
};

TEST_F(CmdBus, UniqueDropsOnlyAgainstPendingPosts) {
  Recorder r;
  PostCmdMsg("A", Param(1), false);
  PostCmdMsg("A", Param(1), true);   // equal to a pending one: dropped
  PostCmdMsg("A", Param(2), true);   // other param: queued
  PostCmdMsg("A", Param(1), false);  // not unique: queued
  Drain();
  // Four posts less the dropped one leave three, delivered in posting order.
  EXPECT_EQ(r.received, (std::vector<std::string>{"A:1", "A:2", "A:1"}));
  PostCmdMsg("A", Param(1), true);  // the first was delivered already
  Drain();
  EXPECT_EQ(r.received.size(), 4u);
}

TEST_F(CmdBus, EmptyNameIsStoredThenDroppedAtDelivery) {
  Recorder r;
  // The pending count includes this post, so the empty name is filtered at delivery and not when
  // posting.
  PostCmdMsg("", Param(1), false);
  EXPECT_EQ(PendingCmdMsgCount(), 1u);
  Drain();
  EXPECT_TRUE(r.received.empty());
}

TEST_F(CmdBus, PostsFromAWorkThreadAndTheGuiThreadKeepEmissionOrder) {
  Recorder a, b;
  std::thread worker([] {
    for (int i = 0; i < 50; ++i) PostCmdMsg("W", Param(i), false);
  });
  // Joining first puts all fifty "W" posts ahead of "G", which makes the expected order W:0 to
  // W:49, then G:0.
  worker.join();
  PostCmdMsg("G", Param(0), false);
  Drain();
  ASSERT_EQ(a.received.size(), 51u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(a.received[i], "W:" + std::to_string(i));
  EXPECT_EQ(a.received.back(), "G:0");
  EXPECT_EQ(b.received, a.received);
}

TEST_F(CmdBus, HandlerDestroyedDuringBroadcastIsSkippedAndNewOneWaits) {
  auto first = std::make_unique<Recorder>();
  auto second = std::make_unique<Recorder>();
  std::unique_ptr<Recorder> created;
  Recorder* lower = first.get() < second.get() ? first.get() : second.get();
  // A reference to the owning pointer, so the action can destroy that recorder and the test can
  // see afterwards that it is gone.
  std::unique_ptr<Recorder>& higher = first.get() < second.get() ? second : first;
  lower->action = [&](const QString&) {
    // Created while the higher recorder is still alive, so the new one cannot be given its
    // address. On the second dispatch both steps have nothing left to do.
    if (!created) created = std::make_unique<Recorder>();
    higher.reset();
  };
  DispatchCmdMsg("X", Param(7));
  EXPECT_FALSE(higher);
  EXPECT_TRUE(created->received.empty());
  DispatchCmdMsg("Y", Param(8));
  EXPECT_EQ(created->received, (std::vector<std::string>{"Y:8"}));
}

TEST_F(CmdBus, NestedDispatchCompletesBeforeTheOuterGoesOn) {
  std::vector<std::string> log;
  auto h1 = std::make_unique<Recorder>(&log, "1");
  auto h2 = std::make_unique<Recorder>(&log, "2");
  Recorder* lower = h1.get() < h2.get() ? h1.get() : h2.get();
  const std::string lowTag = lower == h1.get() ? "1" : "2";
  const std::string highTag = lowTag == "1" ? "2" : "1";
  lower->action = [](const QString& name) {
    // The nested message reaches this recorder as well; without the name check the action would
    // dispatch "Inner" endlessly.
    if (name == "Outer") DispatchCmdMsg("Inner", CmdMsgParam{});
  };
  DispatchCmdMsg("Outer", CmdMsgParam{});
  // The lower recorder gets Outer and dispatches Inner, which visits both recorders before Outer
  // moves on to the higher one.
  EXPECT_EQ(log, (std::vector<std::string>{lowTag + "<Outer", lowTag + "<Inner", highTag + "<Inner",
                                           highTag + "<Outer"}));
}

TEST_F(CmdBus, ThrowingHandlerDoesNotStopTheBroadcastOrKeepTheLock) {
  auto h1 = std::make_unique<Recorder>();
  auto h2 = std::make_unique<Recorder>();
  Recorder* lower = h1.get() < h2.get() ? h1.get() : h2.get();
  Recorder* higher = lower == h1.get() ? h2.get() : h1.get();
  lower->action = [](const QString&) { throw std::runtime_error("boom"); };
  // The exception has to be caught inside the dispatch, since one that escaped would fail the test
  // here.
  DispatchCmdMsg("T", Param(1));
  EXPECT_EQ(higher->received.size(), 1u);
  // Another thread can still register: the registry lock was released.
  std::thread([] { Recorder late; }).join();
}

TEST_F(CmdBus, RemovePendingCmdMsgsDropsThatName) {
  Recorder r;
  PostCmdMsg("Gone", Param(1), false);
  PostCmdMsg("Kept", Param(2), false);
  // Works by name on the queue before anything is delivered; the other message keeps its place.
  RemovePendingCmdMsgs("Gone");
  Drain();
  EXPECT_EQ(r.received, (std::vector<std::string>{"Kept:2"}));
}

}  // namespace
}  // namespace penpanel
