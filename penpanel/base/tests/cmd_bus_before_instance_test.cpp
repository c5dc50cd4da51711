#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/tests/qt_app_env.h"

namespace penpanel {
namespace {

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new penpanel_test::QtAppEnvironment);
using CmdBusBeforeInstance = penpanel_test::BaseTest;

class Counter : public ICmdMsgHandler {
 public:
  void OnCmdMsg(QString, const CmdMsgParam&) override { ++count; }
  int count = 0;
};

// Its own program: the bus must not exist yet when the test starts.
TEST_F(CmdBusBeforeInstance, PostIsNeverDeliveredAndDoesNotBlockLaterUniquePosts) {
  Counter c;
  ASSERT_EQ(ZCmdSender::Existing(), nullptr);
  PostCmdMsg("Early", CmdMsgParam{}, true);
  InstalledCmdSender cmdBus;
  penpanel_test::PumpUntil([] { return false; }, 50);
  EXPECT_EQ(c.count, 0);
  PostCmdMsg("Early", CmdMsgParam{}, true);
  EXPECT_TRUE(penpanel_test::PumpUntil([&] { return c.count == 1; }));
}

}  // namespace
}  // namespace penpanel
