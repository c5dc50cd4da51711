// The settings application's commands against the real penhost binary:
// mail-peer plays Penpanel's mailbox, tablet-sim the tablet, and the replies
// are read from what mail-peer received.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <json/value.h>

#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "tests/e2e/penhost_world.h"
#include "tests/support/temp_dir.h"

namespace e2e {
namespace {

using testing_support::WaitUntil;

class PenhostCommandsTest : public PenhostWorld {
 protected:
  // Plugs a tablet, starts penhost and returns the tablet's device key from the device list.
  std::string StartWithTablet() {
    EXPECT_TRUE(m_Sim->Command("plug t1 NORVI_DEV07"));
    StartPenhost();
    EXPECT_TRUE(WaitForLog("检测到设备接入:NORVI_DEV07")) << m_Programs.DriverLog();
    Command(2, R"({"Brand":" norvi "})");
    const Json::Value list = MailAt(0);
    EXPECT_EQ(list["cmd"].asInt(), 257) << foundation::json::ToCompact(list);
    EXPECT_EQ(list["param"]["devs"].size(), 1u) << foundation::json::ToCompact(list);
    EXPECT_EQ(list["param"]["devs"][0]["sDevType"].asString(), "NORVI_DEV07");
    return list["param"]["devs"][0]["UUID"].asString();
  }
};

TEST_F(PenhostCommandsTest, DeviceListInformationBatteryIndexAndOptions) {
  const std::string key = StartWithTablet();
  ASSERT_FALSE(key.empty());
  const std::string quoted = foundation::json::ToCompact(Json::Value(key));

  Command(3, R"({"UUID":)" + quoted + "}");
  Json::Value info = MailAt(1);
  EXPECT_EQ(info["cmd"].asInt(), 258);
  EXPECT_EQ(info["param"]["UUID"].asString(), key);
  EXPECT_EQ(info["param"]["maxX"].asInt(), 40000);
  Command(3, R"({"UUID":"no such tablet"})");
  info = MailAt(2);
  EXPECT_EQ(info["cmd"].asInt(), 258);
  EXPECT_EQ(info["param"]["UUID"].asString(), "no such tablet");

  ASSERT_TRUE(m_Sim->Command("set t1 battery=55"));
  Command(17, R"({"UUID":)" + quoted + "}");
  const Json::Value power = MailAt(3);
  EXPECT_EQ(power["cmd"].asInt(), 261);
  EXPECT_EQ(power["param"]["PowerRate"].asInt(), 60);
  EXPECT_EQ(power["param"]["UUID"].asString(), key);
  Command(35, R"({"UUID":)" + quoted + "}");
  const Json::Value index = MailAt(4);
  EXPECT_EQ(index["cmd"].asInt(), 274);
  EXPECT_EQ(index["param"]["Index"].asInt(), 7);

  // Options reach the device as its requests: multimedia keys on; brightness
  // from the simulated level 3 up to 5 in two steps, each read back.
  Command(25, R"({"UUID":)" + quoted + "}");
  EXPECT_TRUE(m_Sim->WaitFor(R"("index":213)"));
  Command(36, R"({"UUID":)" + quoted + R"(,"Brightness":9})");
  EXPECT_TRUE(m_Sim->WaitFor(R"("index":215)", 2));
  EXPECT_TRUE(m_Sim->WaitFor(R"("index":217)", 3));

  Command(42, "{}");
  EXPECT_EQ(foundation::json::ToCompact(MailAt(5)), R"({"cmd":277,"param":{"Vimulti":0}})");
  EXPECT_EQ(Mails().size(), 6u);
}

TEST_F(PenhostCommandsTest, BadRequestsAndDeadOrFullReplyMailboxesNeverStallTheReader) {
  StartPenhost();
  // A mailbox whose owner never reads: the first reply fills it for good.
  foundation::ZLocalMail stuck;
  ASSERT_EQ(stuck.CreateMail("StuckPanel", nullptr, foundation::ZLocalMail::kSendViewSize), foundation::kMailSuccess);
  const std::string bad[] = {
      R"({"cmd":"two","param":{"Brand":"NORVI"}})",
      R"({"cmd":3})",
      R"({"cmd":17,"param":[1,2],"SenderMailName":7})",
      R"({"cmd":2,"param":{"Brand":5},"SenderMailName":"NORVI_CfgAppMail"})",
      R"({"cmd":1,"param":{"EKeyCfgFilePath":{},"UIWnd":"x","EnableInject":"yes"}})",
      R"({"cmd":25,"param":{"UUID":"nobody"}})",
      R"({"cmd":32,"UUID":"nobody","param":{"EKFunc":1}})",
      R"({"cmd":33,"UUID":7,"param":{"fScreenMapAreaLeft":"x"}})",
      R"({"cmd":41,"UUID":"nobody","param":{"Time":"soon","KeyText":5}})",
      R"({"cmd":3,"SenderMailName":"NobodyHome","param":{"UUID":"x"}})",
      R"({"cmd":42,"SenderMailName":"StuckPanel"})",
      R"({"cmd":42,"SenderMailName":"StuckPanel"})",
      R"({"cmd":3,"SenderMailName":"StuckPanel","param":{"UUID":"x"}})",
      R"({"cmd":2,"SenderMailName":"StuckPanel","param":{"Brand":"NORVI"}})",
  };
  for (const std::string& request : bad) SendToPenhost(request);
  // The wrong brand of the fourth request got no reply; a good request still gets its answer.
  Command(2, R"({"Brand":"NORVI"})");
  const Json::Value first = MailAt(0, 10000);
  EXPECT_EQ(foundation::json::ToCompact(first), R"({"cmd":257})");
  EXPECT_TRUE(m_Penhost->Running());
  EXPECT_TRUE(WaitForLog("OnOptionMsg:DevMsg=25       nobody not find"));
  EXPECT_TRUE(WaitForLog("OnDoEKeyCfg-----UUIDnobody not find"));
  EXPECT_TRUE(WaitForLog("Error Brand:Drvier=NORVI    "));
  EXPECT_EQ(Mails().size(), 1u);
}

TEST_F(PenhostCommandsTest, ElevatedRestartCarriesOnAndTheExitCommandEndsAtOnce) {
  StartPenhost();
  SendToPenhost(R"({"cmd":22})");
  Command(42, "{}");
  EXPECT_EQ(MailAt(0)["cmd"].asInt(), 277);
  EXPECT_TRUE(m_Penhost->Running());
  SendToPenhost(R"({"cmd":5})");
  const auto code = m_Penhost->WaitExit(10000);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 0);
  EXPECT_EQ(m_Programs.DriverLog().find("Exit process"), std::string::npos);
}

}  // namespace
}  // namespace e2e
