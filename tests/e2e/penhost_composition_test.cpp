// Behaviour of the real penhost that needs every subsystem joined to its
// collaborators: the pen-id notice reaching Penpanel's mailbox, the
// screen-switch key across several monitors, and a dial's group stepping
// wrapping at the dial's own group count. A pen display with two dials
// (NORVI_M22T: its second dial has three function groups) on a desktop of
// three monitors.

#include <gtest/gtest.h>
#include <json/value.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/json_helpers.h"
#include "platform/core/file_io.h"
#include "protocol/driver_link.h"
#include "tests/e2e/injected_log.h"
#include "tests/e2e/penhost_world.h"

namespace e2e {
namespace {

namespace json = foundation::json;
using testing_support::WaitUntil;

constexpr int kLimitMs = kFoundLimitMs;
constexpr const char* kModel = "NORVI_M22T";
constexpr const char* kConnected = "检测到设备接入:NORVI_M22T";
// Group switches closer together than this are one switch.
constexpr auto kGroupSwitchPause = std::chrono::milliseconds(350);

std::string FuncGroup() {
  return R"({"CurMuxFuncClass": 1, "AppName": "",
    "Default": {"MuxFuncClass": 1, "CurFuncIndex": 0},
    "Custom": {"MuxFuncClass": 2, "KeyL": {"ModifyKey": 0, "Keys": []}, "KeyR": {"ModifyKey": 0, "Keys": []}},
    "Mouse": {"MuxFuncClass": 3, "ModifyKeyForMouse": 0},
    "Multimedia": {"MuxFuncClass": 4, "CurFuncIndex": 0}, "vectsAppFuncClass": []})";
}

// Express keys and dials on (TabFuncOpts 0x5), the whole desktop mapped (ScreenNum -1).
//   express key 0: switch screen (tool function 0); express key 1: the group window of dial 1
//   dial 1: four function groups stored, of which the device has three
std::string KeyConfig() {
  std::string groups;
  for (int g = 0; g < 4; ++g) groups += (g ? ", " : "") + ("\"FuncGroup_" + std::to_string(g) + "\": ") + FuncGroup();
  return std::string(R"({")") + kModel + R"(": {"TabFuncOpts": 5, "KeyCfgGroupNum": 0, "PenFuncOpt": 71,
    "ScreenNum": -1,
    "KeyGroup": {"0": {
      "HKeys": {"key0": {"EKFunc": 4, "ToolFun": 0},
                "key1": {"EKFunc": 2147483648, "mekIndex": 1}},
      "MKeys": {"MKey1": {"Number": 1, "CurGroupIndex": 0, "MKeyType": 4, "Reverse": false, "Sensibility": 1,
                          "mapMuxFunc": {)" + groups + R"(}}}}}}})";
}

void WriteThreeMonitors(const std::filesystem::path& simDir) {
  std::ofstream(simDir / "displays.json") << R"({
  "displays": [{"name": "DISPLAY1", "x": 0, "y": 0, "width": 1920, "height": 1080},
               {"name": "DISPLAY2", "x": 1920, "y": 0, "width": 1920, "height": 1080},
               {"name": "DISPLAY3", "x": 3840, "y": 0, "width": 1280, "height": 1024}],
  "monitors": [{"name": "DISPLAY1", "rect": {"left": 0, "top": 0, "right": 1920, "bottom": 1080}, "primary": true},
               {"name": "DISPLAY2", "rect": {"left": 1920, "top": 0, "right": 3840, "bottom": 1080}},
               {"name": "DISPLAY3", "rect": {"left": 3840, "top": 0, "right": 5120, "bottom": 1024}}]})";
}

class PenhostCompositionTest : public PenhostWorld {
 protected:
  void SetUp() override {
    PenhostWorld::SetUp();
    WriteThreeMonitors(m_SimDir);
    std::ofstream(EKeyFile()) << KeyConfig();
  }

  std::filesystem::path EKeyFile() const { return m_Dir.path() / "EKeySetting.dt"; }
  Json::Value Device() const { return ParseFile(EKeyFile())[kModel]; }

  void Start() {
    StartPenhost();
    SendToPenhost(KeyConfigCommand(EKeyFile(), kPenpanelMail));
    Command(protocol::kCmdGetDevList, R"({"Brand":"NORVI"})");
    ASSERT_TRUE(WaitUntil([&] { return !MailsOf(protocol::kReplyDevList).empty(); }, kLimitMs));
    Sim("plug t1 " + std::string(kModel));
    ASSERT_TRUE(WaitForLog(kConnected)) << m_Programs.DriverLog();
    ASSERT_TRUE(PenUntil(*m_Sim, m_SimDir, "pointer", kLimitMs)) << m_Programs.DriverLog();
  }

  void Sim(const std::string& command) { ASSERT_TRUE(m_Sim->Command(command)) << command; }
  void Press(const char* mask) {
    Sim(std::string("keys t1 ") + mask);
    Sim("keys t1 0x0");
  }

  std::vector<Json::Value> MailsOf(int cmd) const {
    std::vector<Json::Value> out;
    for (const Json::Value& m : Mails())
      if (json::GetInt(m, "cmd", -1) == cmd) out.push_back(m);
    return out;
  }
  bool WaitForMails(int cmd, size_t count) const {
    return WaitUntil([&] { return MailsOf(cmd).size() >= count; }, kLimitMs);
  }
};

TEST_F(PenhostCompositionTest, PenIdChangeReachesPenpanelsMailbox) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // The hover samples so far carried pen id 0, the id a tablet starts with: no notice.
  EXPECT_TRUE(MailsOf(protocol::kNoticePenId).empty());

  Sim("pen t1 x=20000 y=12500 penid=1");
  ASSERT_TRUE(WaitForMails(protocol::kNoticePenId, 1)) << m_Programs.DriverLog();
  Sim("pen t1 x=20000 y=12500 penid=1");
  Sim("pen t1 x=20000 y=12500 penid=0");
  ASSERT_TRUE(WaitForMails(protocol::kNoticePenId, 2)) << m_Programs.DriverLog();

  const std::vector<Json::Value> notices = MailsOf(protocol::kNoticePenId);
  ASSERT_EQ(notices.size(), 2u);
  const std::string uuid = notices[0]["param"]["UUID"].asString();
  // The device key (path, "_", RD code), as the device list names the tablet.
  Command(protocol::kCmdGetDevList, R"({"Brand":"NORVI"})");
  ASSERT_TRUE(WaitForMails(protocol::kReplyDevList, 2)) << m_Programs.DriverLog();
  const Json::Value devs = MailsOf(protocol::kReplyDevList).back()["param"]["devs"];
  ASSERT_EQ(devs.size(), 1u);
  EXPECT_EQ(uuid, devs[0]["UUID"].asString());
  EXPECT_NE(uuid, kModel);
  EXPECT_EQ(notices[0]["param"]["PenID"], 1);
  EXPECT_EQ(notices[1]["param"]["UUID"], uuid);
  EXPECT_EQ(notices[1]["param"]["PenID"], 0);
  EXPECT_TRUE(WaitForLog("PenID=1") && WaitForLog("PenID=0"));
}

TEST_F(PenhostCompositionTest, ScreenSwitchKeyStepsThroughThreeMonitors) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // A pen display goes round its monitors and never back to the whole desktop.
  const int expected[] = {0, 1, 2, 0};
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE("press " + std::to_string(i + 1));
    Press("0x1");
    ASSERT_TRUE(WaitForMails(protocol::kNoticeDevScreenChanged, i + 1)) << m_Programs.DriverLog();
    EXPECT_EQ(MailsOf(protocol::kNoticeDevScreenChanged)[i]["param"]["DevName"], kModel);
    EXPECT_TRUE(WaitUntil([&] { return Device()["ScreenNum"] == expected[i]; }, kLimitMs))
        << platform::ReadWholeFile(EKeyFile()).value_or("");
  }
  EXPECT_EQ(MailsOf(protocol::kNoticeDevScreenChanged).size(), std::size(expected));
}

TEST_F(PenhostCompositionTest, DialGroupSteppingWrapsAtTheDialsGroupCount) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Press("0x2");  // dial 1's groups shown: its turns step groups
  ASSERT_TRUE(WaitForMails(protocol::kNoticeMKeyShow, 1));

  const auto groupIndex = [&] { return Device()["KeyGroup"]["0"]["MKeys"]["MKey1"]["CurGroupIndex"]; };
  // Forward through the device's three groups and round to the first; back wraps to the last.
  const struct {
    const char* turn;
    int group;
  } steps[] = {{"1", 1}, {"1", 2}, {"1", 0}, {"2", 2}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("turn " + std::to_string(i + 1));
    std::this_thread::sleep_for(kGroupSwitchPause);
    Sim(std::string("dial t1 2 ") + steps[i].turn);
    ASSERT_TRUE(WaitForMails(protocol::kNoticeMKeyShow, i + 2)) << m_Programs.DriverLog();
    EXPECT_TRUE(WaitUntil([&] { return groupIndex() == steps[i].group; }, kLimitMs))
        << platform::ReadWholeFile(EKeyFile()).value_or("");
  }
}

}  // namespace
}  // namespace e2e
