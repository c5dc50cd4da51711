// Posted commands around the life of the target window (a process has only
// one target, so this runs in its own executable).
#include <gtest/gtest.h>

#include "foundation/cmd_msg.h"
#include "foundation/tests/msg_test_window.h"
#include "platform/window/message_loop.h"
#include "platform/window/window.h"
#include "tests/support/temp_dir.h"

namespace foundation {
namespace {

using testing::PumpPending;
using testing::TargetWnd;

class Recorder : public ICmdMsgHandler {
 public:
  void OnCmdMsg(const std::string& cmd, const Json::Value&) override { cmds.push_back(cmd); }
  std::vector<std::string> cmds;
};

TEST(PostedCmdTarget, DroppedBeforeTheTargetDeliveredAfterItForgottenWhenItIsGone) {
  testing_support::ScopedRuntimeDir runtime;
  Recorder handler;
  PostCmdMsg("Early", Json::Value());

  auto first = std::make_unique<TargetWnd>();
  ASSERT_TRUE(first->Create());
  ASSERT_TRUE(RegisterPostedCmdTarget(first->GetHwnd()));
  TargetWnd second;
  ASSERT_TRUE(second.Create());
  EXPECT_FALSE(RegisterPostedCmdTarget(second.GetHwnd()));  // the first one counts

  PostCmdMsg("Late", Json::Value());
  PumpPending();
  EXPECT_EQ(handler.cmds, std::vector<std::string>{"Late"});

  // With the target window gone the post fails, and its stored entry goes too.
  first.reset();
  PostCmdMsg("Orphan", Json::Value());
  const uint32_t next = StoreCmdMsg("probe", Json::Value());
  std::string cmd;
  Json::Value param;
  EXPECT_FALSE(TakeCmdMsg(next - 1, cmd, param));
  EXPECT_TRUE(TakeCmdMsg(next, cmd, param));
  PumpPending();
  EXPECT_EQ(handler.cmds, std::vector<std::string>{"Late"});

  // A new main window can take the place of one that is gone.
  EXPECT_TRUE(RegisterPostedCmdTarget(second.GetHwnd()));
  PostCmdMsg("Again", Json::Value());
  PumpPending();
  EXPECT_EQ(handler.cmds, (std::vector<std::string>{"Late", "Again"}));
}

}  // namespace
}  // namespace foundation
