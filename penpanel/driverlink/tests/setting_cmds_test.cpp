// The Setting.json switches another process hears: each setter saves first,
// then mails Penhost or Penfetch; Penfetch is started when its mailbox is missing.

#include "penpanel/base/app_cfg_access.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/setting_cmds.h"
#include "penpanel/driverlink/tests/link_fixture.h"
#include "penpanel/model/settings.h"


namespace penpanel {
namespace {

using testing::LinkTest;
using testing::OwnedMailbox;
using testing::ReadSettingFile;

class SettingCmds : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    Json::Value cfg(Json::objectValue);
    cfg["Mail_Driver"] = "H7Test_DriverMail";
    cfg["Mail_Server"] = "H7Test_ServerMail";
    cfg["Mail_CfgApp"] = "H7Test_CfgAppMail";
    LoadAppCfg(cfg);
    UseAppCfgMailNames();
  }
};

TEST_F(SettingCmds, SettersSaveFirstThenMailPenhostAndPenfetch) {
  OwnedMailbox driver("H7Test_DriverMail", 10240);
  OwnedMailbox server("H7Test_ServerMail", 1048576);
  UseDevice("path_DEV02");
  EXPECT_EQ(driver.Take()["cmd"].asInt(), 40);  // the device change

  SetEnableInject(true);
  EXPECT_TRUE(ReadSettingFile()["EnableInject"].asBool());
  const Json::Value mail = driver.Take();
  EXPECT_EQ(mail["cmd"].asInt(), 30);
  EXPECT_EQ(mail["param"]["UUID"].asString(), "dev-path_DEV02");
  EXPECT_EQ(mail["SenderMailName"].asString(), "H7Test_CfgAppMail");
  SetEnableInject(false);
  EXPECT_EQ(driver.Take()["cmd"].asInt(), 31);

  struct Row {
    void (*set)(bool);
    bool on;
    int cmd;
    const char* key;
  } rows[] = {{&SetRecvAdviseMsg, true, 761314, "RecvAdviseMsg"},
              {&SetRecvAdviseMsg, false, 761315, "RecvAdviseMsg"},
              {&SetEnableFeedback, true, 761318, "EnableFeedback"},
              {&SetEnableFeedback, false, 761319, "EnableFeedback"}};
  for (const Row& r : rows) {
    r.set(r.on);
    EXPECT_EQ(ReadSettingFile()[r.key].asBool(), r.on) << r.cmd;
    EXPECT_EQ(server.Take()["cmd"].asInt(), r.cmd);
  }
  EnsureServerRunning(false);
  EXPECT_EQ(server.Take()["cmd"].asInt(), 761313);
}

TEST_F(SettingCmds, MissingPenfetchMailboxStartsPenfetch) {
  DriverLinkNames names = GetDriverLinkNames();
  names.penfetchPath = "/nonexistent/penfetch";
  SetDriverLinkNames(names);
  EXPECT_FALSE(EnsureServerRunning(true));  // it tried to start the program
  OwnedMailbox server("H7Test_ServerMail", 1048576);
  EXPECT_TRUE(EnsureServerRunning(true));  // the mailbox is there: nothing started
  // The setting is saved even though no command could reach a missing Penhost.
  SetEnableInject(true);
  EXPECT_TRUE(ReadSettingFile()["EnableInject"].asBool());
}

}  // namespace
}  // namespace penpanel
