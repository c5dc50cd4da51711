// Posted commands with the target registered: dispatch rules and handler
// life during a dispatch.
#include "foundation/cmd_msg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/tests/msg_test_window.h"
#include "platform/window/message_loop.h"
#include "tests/support/temp_dir.h"

namespace foundation {
namespace {

using testing::PumpPending;
using testing::TargetWnd;

// The process has one target; this test thread owns it for the whole run.
void EnsureTarget() {
  static TargetWnd* target = [] {
    auto* wnd = new TargetWnd;  // lives as long as the process, like a main window
    wnd->Create();
    RegisterPostedCmdTarget(wnd->GetHwnd());
    return wnd;
  }();
  ASSERT_NE(target->GetHwnd(), 0u);
}

class Recorder : public ICmdMsgHandler {
 public:
  void OnCmdMsg(const std::string& cmd, const Json::Value& param) override {
    cmds.push_back(cmd);
    params.push_back(param);
  }
  std::vector<std::string> cmds;
  std::vector<Json::Value> params;
};

class PostedCmdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTarget();
    PumpPending();
  }
  testing_support::ScopedRuntimeDir m_Runtime;
};

TEST_F(PostedCmdTest, EachHandlerSeesEachCommandOnceTrimmedAndBlankOnesNever) {
  Recorder a, b;
  Json::Value param;
  param["UUID"] = "dev_DEV02";
  PostCmdMsg(" APM_ResumeAutomatic ", Json::Value());
  PostCmdMsg("   ", Json::Value());
  PostCmdMsg("\tPostCmdToCfgWnd\r\n", param);
  PumpPending();
  PumpPending();
  const std::vector<std::string> want{"APM_ResumeAutomatic", "PostCmdToCfgWnd"};
  EXPECT_EQ(a.cmds, want);
  EXPECT_EQ(b.cmds, want);
  ASSERT_EQ(a.params.size(), 2u);
  EXPECT_TRUE(a.params[0].isNull());
  EXPECT_EQ(a.params[1]["UUID"].asString(), "dev_DEV02");
}

TEST_F(PostedCmdTest, StoredCommandsAreTakenOnce) {
  const uint32_t id = StoreCmdMsg("X", Json::Value(5));
  std::string cmd;
  Json::Value param;
  ASSERT_TRUE(TakeCmdMsg(id, cmd, param));
  EXPECT_EQ(cmd, "X");
  EXPECT_EQ(param.asInt(), 5);
  EXPECT_FALSE(TakeCmdMsg(id, cmd, param));
  Recorder r;
  EXPECT_EQ(HandlePostedCmdMsg(id), 0);  // no longer stored: nothing happens
  EXPECT_EQ(HandlePostedCmdMsg(~0ull), 0);
  EXPECT_TRUE(r.cmds.empty());
}

// Logs its calls and may delete a partner from inside a dispatch.
class Partner : public ICmdMsgHandler {
 public:
  explicit Partner(std::vector<std::string>& log) : m_Log(log) {}
  void OnCmdMsg(const std::string&, const Json::Value&) override {
    m_Log.push_back(name);
    if (toDelete) toDelete->reset();
  }
  std::string name;
  std::unique_ptr<Partner>* toDelete = nullptr;

 private:
  std::vector<std::string>& m_Log;
};

TEST_F(PostedCmdTest, AHandlerMayDeleteAnotherDuringTheDispatch) {
  std::vector<std::string> log;
  auto first = std::make_unique<Partner>(log);
  auto second = std::make_unique<Partner>(log);
  // Registry order is address order: the earlier one deletes the later one.
  if (second.get() < first.get()) std::swap(first, second);
  first->name = "first";
  second->name = "second";
  first->toDelete = &second;
  Recorder survivor;
  DispatchCmdMsg("RemoveAndReScanDevHID", Json::Value());
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  EXPECT_EQ(survivor.cmds, std::vector<std::string>{"RemoveAndReScanDevHID"});
  DispatchCmdMsg("APM_ResumeAutomatic", Json::Value());
  EXPECT_EQ(survivor.cmds.size(), 2u);
}

// Blocks inside OnCmdMsg until released.
class Blocking : public ICmdMsgHandler {
 public:
  ~Blocking() override { Unregister(this); }
  void OnCmdMsg(const std::string&, const Json::Value&) override {
    entered = true;
    while (!release) std::this_thread::yield();
    ++calls;
  }
  std::atomic<bool> entered{false};
  std::atomic<bool> release{false};
  std::atomic<int> calls{0};
};

TEST_F(PostedCmdTest, UnregisteringFromAnotherThreadWaitsForTheCallInProgress) {
  auto* handler = new Blocking;
  std::atomic<bool> deleted{false};
  std::thread remover([&] {
    while (!handler->entered) std::this_thread::yield();
    delete handler;
    deleted = true;
  });
  std::thread releaser([&] {
    while (!handler->entered) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(deleted);  // still inside OnCmdMsg: the delete must wait
    handler->release = true;
  });
  DispatchCmdMsg("APM_ResumeAutomatic", Json::Value());
  releaser.join();
  remover.join();
  EXPECT_TRUE(deleted);
}

TEST_F(PostedCmdTest, ARegistrationFromAnotherThreadDuringADispatchDoesNotBlock) {
  // A scan creating a tablet while the main thread dispatches to a handler
  // that waits for that scan must not lock up.
  struct WaitsForScan : ICmdMsgHandler {
    void OnCmdMsg(const std::string&, const Json::Value&) override {
      if (created) return;
      std::thread scan([this] { created = std::make_unique<Recorder>(); });
      scan.join();
    }
    std::unique_ptr<Recorder> created;
  } waiter;
  DispatchCmdMsg("RemoveAndReScanDevHID", Json::Value());
  ASSERT_NE(waiter.created, nullptr);
  EXPECT_TRUE(waiter.created->cmds.empty());  // registered after the command went out
  DispatchCmdMsg("APM_ResumeAutomatic", Json::Value());
  EXPECT_EQ(waiter.created->cmds, std::vector<std::string>{"APM_ResumeAutomatic"});
}

TEST_F(PostedCmdTest, PostsFromWorkerThreadsArriveOnTheTargetThread) {
  struct ThreadCheck : ICmdMsgHandler {
    void OnCmdMsg(const std::string& cmd, const Json::Value&) override {
      if (cmd == "FromWorker") threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::thread::id> threads;
  } check;
  std::thread worker([] {
    for (int i = 0; i < 3; ++i) PostCmdMsg("FromWorker", Json::Value(i));
  });
  worker.join();
  PumpPending();
  ASSERT_EQ(check.threads.size(), 3u);
  for (auto id : check.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

}  // namespace
}  // namespace foundation
