// The command handlers with a real user object (tablets from an in-process
// device world), Penhost's real mailbox object and real mailboxes standing in
// for the settings application.

#include <gtest/gtest.h>

#include <chrono>

#include "foundation/app_cfg.h"
#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "penhost/commands/cmd_seams.h"
#include "penhost/commands/tests/clock_driver.h"
#include "protocol/driver_link.h"
#include "penhost/commands/driver_cmds.h"
#include "penhost/input/ble_link.h"
#include "penhost/input/dev_options.h"
#include "penhost/input/tablet_hooks.h"
#include "penhost/input/tablet_obj.h"
#include "penhost/input/tests/devices_fake_services.h"
#include "penhost/input/user.h"
#include "foundation/tests/displays_sim_desktop.h"
#include "penhost/input/tablet_mapping.h"
#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/pen_settings.h"
#include "penhost/settings/tablet_desc.h"
#include "platform/core/clock.h"
#include "tests/support/temp_dir.h"
#include "penhost/input/tests/quiet_tablet_hooks.h"
#include "penhost/commands/tests/quiet_cmd_seams.h"

namespace pc = penhost::commands;
namespace pi = penhost::input;
namespace json = foundation::json;
using testing_support::WaitUntil;

namespace {

constexpr const char* kCfg = R"({"NORVI_DEV02": {"hkeyNum": 8}})";
constexpr const char* kPath = "\\\\?\\hid#vid_256c&pid_006d&mi_00&col01#7&1&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
constexpr const char* kPanelA = "PanelA";
constexpr const char* kPanelB = "PanelB";

// A settings application's mailbox, read directly.
class Panel {
 public:
  // As large as the view Penhost writes peers through.
  explicit Panel(const char* name) {
    EXPECT_EQ(m_Mail.CreateMail(name, nullptr, foundation::ZLocalMail::kSendViewSize), foundation::kMailSuccess);
  }
  // The next JSON mail, or null when none came in time.
  Json::Value Next() {
    Json::Value out;
    WaitUntil([&] {
      int32_t value = 0;
      foundation::ZBuffer bytes;
      if (m_Mail.RecvMail(value, bytes) != foundation::kMailSuccess) return false;
      return json::Parse(bytes.View(), out);
    });
    return out;
  }

 private:
  foundation::ZLocalMail m_Mail;
};

class RecordingSeams final : public commands_test::QuietCmdSeams {
 public:
  void SendTrace(std::string_view text) override { traces.emplace_back(text); }
  void StopDialGroupSwitch(pi::ZTabletObj&) override { ++dialStops; }
  std::vector<std::string> traces;
  int dialStops = 0;
};

// Gives each tablet a real screen mapping over a simulated two-screen desktop.
class MappingHooks final : public devices_test::QuietTabletHooks {
 public:
  explicit MappingHooks(penhost::settings::ZEKeyCfg& cfg) : m_Cfg(cfg) {
    EXPECT_TRUE(m_Desktop.WriteSame({{"DISPLAY1", {0, 0, 1920, 1080}, true}, {"DISPLAY2", {1920, 0, 3840, 1080}}}));
  }
  std::unique_ptr<pi::ZTabletMapping> CreateMapping(const pi::ZMappingDevice& device) override {
    return std::make_unique<pi::ZTabletMapping>(device, m_Cfg, m_Pen, m_Desktop.displays());
  }

 private:
  penhost::settings::ZEKeyCfg& m_Cfg;
  penhost::settings::ZPenSettings m_Pen{m_Cfg};
  displays_testing::SimDesktop m_Desktop;
};

class DriverCmds : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallClock(m_Clock);
    ASSERT_TRUE(m_Desc.LoadTabletCfgText(kCfg));
    m_Ctx.mail = &m_Mail;
  }
  void TearDown() override {
    m_User.reset();
    m_Driver.reset();
    platform::InstallClock(std::make_shared<platform::SystemClock>());
  }

  devices_test::FakeDevice& PlugTablet() {
    devices_test::FakeDevice& dev = m_Services.AddHid(kPath);
    dev.strings[pi::kReqRDString] = devices_test::Utf16("NORVI_DEV02_230815");
    dev.strings[pi::kReqInfoBlock] = devices_test::InfoBlock(32767, 32767, 8191);
    dev.strings[pi::kReqBattery] = {55};
    dev.strings[pi::kReqIndex] = {9};
    m_User->OnScanHID();
    return dev;
  }
  std::string Key() { return std::string(kPath) + "_DEV02"; }

  bool Run(const std::string& text) {
    Json::Value request;
    EXPECT_TRUE(json::Parse(text, request)) << text;
    return m_Cmds.RunDriverCmd(json::GetInt(request, "cmd"), request);
  }
  bool Run(int cmd, const char* sender, Json::Value param, const char* topUUID = nullptr) {
    Json::Value request;
    request["cmd"] = cmd;
    if (sender) request["SenderMailName"] = sender;
    request["param"] = std::move(param);
    if (topUUID) request["UUID"] = topUUID;
    return m_Cmds.RunDriverCmd(cmd, request);
  }
  Json::Value Param(const std::string& key, const Json::Value& value) {
    Json::Value p(Json::objectValue);
    p[key] = value;
    return p;
  }
  // Command 42 always answers: a reply after the one under test shows that
  // nothing came before it.
  void ExpectNothingBefore(Panel& panel) {
    Run(protocol::kCmdGetVimulti, kPanelA, Json::Value(Json::objectValue));
    EXPECT_EQ(panel.Next()["cmd"].asInt(), protocol::kReplyVimulti);
  }

  testing_support::ScopedRuntimeDir m_Runtime;
  testing_support::TempDir m_Dir;
  std::shared_ptr<platform::ManualClock> m_Clock = std::make_shared<platform::ManualClock>();
  std::unique_ptr<commands_test::ClockDriver> m_Driver =
      std::make_unique<commands_test::ClockDriver>(m_Clock, std::chrono::milliseconds(100));
  devices_test::FakeServices m_Services;
  penhost::settings::ZTabletDesc m_Desc;
  penhost::settings::ZEKeyCfg m_EKeyCfg;
  MappingHooks m_Hooks{m_EKeyCfg};
  devices_test::NoForegroundWindows m_Windows;
  pi::ZInputContext m_Ctx{m_Services, m_Desc, m_Hooks, m_Windows, m_Dir.path()};
  foundation::ZLocalMail m_Mail;
  foundation::ZAppCfg m_AppCfg;
  RecordingSeams m_Seams;
  std::unique_ptr<pi::ZUser> m_User = std::make_unique<pi::ZUser>(m_Ctx);
  pc::ZDriverCmds m_Cmds{pc::ZDriverCmdDeps{*m_User, m_Ctx, m_EKeyCfg, m_Mail, m_AppCfg, m_Seams}};
};

TEST_F(DriverCmds, DeviceListAfterABrandCheckThatIgnoresCaseAndBlanks) {
  Panel panel(kPanelA);
  ASSERT_TRUE(Run(protocol::kCmdGetDevList, kPanelA, Param("Brand", " norvi\t")));
  const Json::Value empty = panel.Next();
  EXPECT_EQ(json::ToCompact(empty), R"({"cmd":257})");
  ASSERT_FALSE(m_Seams.traces.empty());
  EXPECT_EQ(m_Seams.traces.back().rfind("Driver respond:", 0), 0u);

  PlugTablet();
  Run(protocol::kCmdGetDevList, kPanelA, Param("Brand", "NORVI"));
  const Json::Value list = panel.Next();
  ASSERT_EQ(list["param"]["devs"].size(), 1u);
  EXPECT_EQ(list["param"]["devs"][0]["UUID"].asString(), Key());
  EXPECT_EQ(list["param"]["devs"][0]["sDevType"].asString(), "NORVI_DEV02");

  Run(protocol::kCmdGetDevList, kPanelA, Param("Brand", "OTHER"));
  ExpectNothingBefore(panel);
}

TEST_F(DriverCmds, NoticesGoToTheLastCommand2SenderEvenAfterABrandMismatch) {
  Panel a(kPanelA), b(kPanelB);
  Json::Value notice;
  notice["cmd"] = 265;
  m_User->OnCmdMsg(pi::kCmdPostCmdToCfgWnd, notice);  // nobody named yet: dropped

  Run(protocol::kCmdGetDevList, kPanelA, Param("Brand", "NORVI"));
  EXPECT_EQ(a.Next()["cmd"].asInt(), protocol::kReplyDevList);
  m_User->OnCmdMsg(pi::kCmdPostCmdToCfgWnd, notice);
  EXPECT_EQ(json::ToCompact(a.Next()), R"({"cmd":265})");

  Run(protocol::kCmdGetDevList, kPanelB, Param("Brand", "WRONG"));
  m_User->OnCmdMsg(pi::kCmdPostCmdToCfgWnd, notice);
  EXPECT_EQ(json::ToCompact(b.Next()), R"({"cmd":265})");
}

TEST_F(DriverCmds, TabletInformationIsSentEvenForAnUnknownKey) {
  Panel panel(kPanelA);
  PlugTablet();
  Run(protocol::kCmdGetTabletInfo, kPanelA, Param("UUID", Key()));
  Json::Value info = panel.Next();
  EXPECT_EQ(info["cmd"].asInt(), protocol::kReplyTabletInfo);
  EXPECT_EQ(info["param"]["UUID"].asString(), Key());
  EXPECT_EQ(info["param"]["sDevType"].asString(), "NORVI_DEV02");
  EXPECT_EQ(info["param"]["maxX"].asInt(), 32767);

  Run(protocol::kCmdGetTabletInfo, kPanelA, Param("UUID", "no such tablet"));
  info = panel.Next();
  EXPECT_EQ(info["cmd"].asInt(), protocol::kReplyTabletInfo);
  EXPECT_EQ(info["param"]["UUID"].asString(), "no such tablet");
  EXPECT_EQ(info["param"]["maxX"].asInt(), 0);
  // Keys are compared exactly.
  Run(protocol::kCmdGetTabletInfo, kPanelA, Param("UUID", Key() + " "));
  EXPECT_EQ(panel.Next()["param"]["maxX"].asInt(), 0);
}

TEST_F(DriverCmds, BatteryAndIndexFromTheDeviceOrTheirDefaults) {
  Panel panel(kPanelA);
  devices_test::FakeDevice& dev = PlugTablet();
  ASSERT_TRUE(WaitUntil([&] {
    bool ready = false;
    m_User->WithTablet(Key(), [&](pi::ZTabletObj& t) { ready = t.IsConnReady(); });
    return ready;
  }));
  Run(protocol::kCmdGetPowerRate, kPanelA, Param("UUID", Key()));
  EXPECT_EQ(json::ToCompact(panel.Next()["param"]), R"({"PowerRate":60,"UUID":")" + json::ToCompact(Key()).substr(1) + "}");
  Run(protocol::kCmdGetIndex, kPanelA, Param("UUID", Key()));
  EXPECT_EQ(panel.Next()["param"]["Index"].asInt(), 9);

  // Unknown keys get no reply.
  Run(protocol::kCmdGetPowerRate, kPanelA, Param("UUID", "nobody"));
  Run(protocol::kCmdGetIndex, kPanelA, Param("UUID", "nobody"));
  ExpectNothingBefore(panel);

  // A device that fails its reads and cannot be opened again stays closed
  // (no scan runs here to remove its tablet).
  m_Services.Remove(kPath);
  {
    std::lock_guard guard(m_Services.lock);
    dev.readError = true;
  }
  ASSERT_TRUE(WaitUntil([&] {
    bool ready = true;
    m_User->WithTablet(Key(), [&](pi::ZTabletObj& t) { ready = t.IsConnReady(); });
    return !ready;
  }));
  Run(protocol::kCmdGetPowerRate, kPanelA, Param("UUID", Key()));
  EXPECT_EQ(panel.Next()["param"]["PowerRate"].asInt(), protocol::kPowerRateNoConnection);
  Run(protocol::kCmdGetIndex, kPanelA, Param("UUID", Key()));
  EXPECT_EQ(panel.Next()["param"]["Index"].asInt(), -1);

  // A function option waits for the connection, then gives up without a request.
  const size_t before = dev.requests.size();
  Run(protocol::kCmdMultimediaOn, nullptr, Param("UUID", Key()));
  std::lock_guard guard(m_Services.lock);
  for (size_t i = before; i < dev.requests.size(); ++i) EXPECT_NE(dev.requests[i], pi::kReqMultimedia);
}

TEST_F(DriverCmds, SwitchesAndTheKeyConfiguration) {
  Run(R"({"cmd": 0, "Msg": "Msg_ShowPrimaryPenData"})");
  EXPECT_TRUE(m_User->IsShowPenData());
  Run(R"({"cmd": 0, "Msg": "Msg_Other"})");
  EXPECT_TRUE(m_User->IsShowPenData());
  Run(R"({"cmd": 0, "param": {"Msg": "Msg_ClosePrimaryPenData"}})");  // read at the top level only
  EXPECT_TRUE(m_User->IsShowPenData());
  Run(R"({"cmd": 0, "Msg": "Msg_ClosePrimaryPenData"})");
  EXPECT_FALSE(m_User->IsShowPenData());

  Run(R"({"cmd": 30})");
  EXPECT_TRUE(m_AppCfg.IsInjectEnabled());
  Run(R"({"cmd": 31})");
  EXPECT_FALSE(m_AppCfg.IsInjectEnabled());

  const std::string first = (m_Dir.path() / "first.dt").string();
  const std::string second = (m_Dir.path() / "second.dt").string();
  Json::Value param;
  param["EnableInject"] = true;
  param["EKeyCfgFilePath"] = first;
  Run(protocol::kCmdSetEKeyCfgFile, nullptr, param);
  EXPECT_TRUE(m_Ctx.keyCfgReceived.load());
  EXPECT_TRUE(m_AppCfg.IsInjectEnabled());
  EXPECT_EQ(m_EKeyCfg.StoredPath(), first);

  // Command 4 loads another file: write-backs must go to that file, not over the first.
  param.removeMember("EnableInject");
  param["EKeyCfgFilePath"] = second;
  Run(protocol::kCmdSetDevEKeyCfg, nullptr, param);
  EXPECT_FALSE(m_AppCfg.IsInjectEnabled());
  EXPECT_EQ(m_EKeyCfg.StoredPath(), second);

  PlugTablet();
  Run(protocol::kCmdStopDialGroupSwitch, nullptr, Json::Value());
  EXPECT_EQ(m_Seams.dialStops, 1);
  Run(protocol::kCmdSetCurAppPath, nullptr, Param("CurAppPath", "/usr/bin/krita"), Key().c_str());
  m_User->WithTablet(Key(), [](pi::ZTabletObj& t) { EXPECT_EQ(t.CurApp().CurAppPath(), "/usr/bin/krita"); });
  Run(protocol::kCmdStartPointCapture, kPanelA, Param("UUID", Key()));
  m_User->WithTablet(Key(), [](pi::ZTabletObj& t) { EXPECT_TRUE(t.IsPointCapture()); });
  Run(protocol::kCmdStopPointCapture, kPanelA, Param("UUID", Key()));
  m_User->WithTablet(Key(), [](pi::ZTabletObj& t) { EXPECT_FALSE(t.IsPointCapture()); });
}

TEST_F(DriverCmds, ScreenMapOverrideNeedsAllFiveMembers) {
  PlugTablet();
  const auto overrideOn = [&] {
    bool on = false;
    m_User->WithTablet(Key(), [&](pi::ZTabletObj& t) {
      ASSERT_NE(t.Mapping(), nullptr);
      ASSERT_TRUE(t.Mapping()->ApplyDevCfg({}, 0));
      pi::ZMapRects rects;
      ASSERT_TRUE(t.Mapping()->GetMapRects({}, rects));
      on = rects.overrideOn;
      if (on) {  // the left half of the second screen
        EXPECT_EQ(rects.overrideA.left, 32767);
      }
    });
    return on;
  };
  Json::Value area;
  area["fScreenMapAreaLeft"] = 0.0;
  area["fScreenMapAreaRight"] = 0.5;
  area["fScreenMapAreaTop"] = 0.0;
  area["fScreenMapAreaBottom"] = 1.0;
  area["ScreenName"] = "DISPLAY2";
  Run(protocol::kCmdSetAppScreenMap, nullptr, area, Key().c_str());
  EXPECT_TRUE(overrideOn());
  area.removeMember("fScreenMapAreaTop");
  Run(protocol::kCmdSetAppScreenMap, nullptr, area, Key().c_str());
  EXPECT_FALSE(overrideOn());
}

TEST_F(DriverCmds, NumbersWithoutHandlersAndMalformedRequests) {
  for (int cmd : {5, 8, 16, 18, 20, 21, 22, 23, 43, -1, 1 << 30}) {
    EXPECT_FALSE(m_Cmds.RunDriverCmd(cmd, Json::Value())) << cmd;
  }
  PlugTablet();
  // Every handler with members of the wrong type, or none at all: defaults, no throw.
  const std::string key = json::ToCompact(Key());
  const std::string bad[] = {
      "null", "[]", "7", R"({"param": [1, 2]})", R"({"param": "x", "SenderMailName": 5, "UUID": {}})",
      R"({"Msg": 3, "param": {"Brand": [], "UUID": 7, "EKeyCfgFilePath": {}, "UIWnd": "x"}})",
      R"({"UUID": )" + key + R"(, "param": {"PenID": "x", "CurAppPath": 1, "fScreenMapAreaLeft": "a",
          "fScreenMapAreaRight": 1, "fScreenMapAreaTop": 0, "fScreenMapAreaBottom": 1, "ScreenName": 2,
          "Time": "t", "GroupNum": 1, "GroupName": 2, "KeyText": 3, "EKFunc": "x"}})",
      R"({"SenderMailName": "nobody-here", "param": {"UUID": )" + key + R"(, "Brightness": "x",
          "DormantTime": [], "RotateDegree": {}}})"};
  for (int cmd = 0; cmd <= protocol::kCmdGetVimulti; ++cmd) {
    if (cmd >= protocol::kCmdMultimediaOff && cmd <= protocol::kCmdTouchMonitorOff) continue;  // waits for a device
    for (const std::string& text : bad) {
      Json::Value request;
      ASSERT_TRUE(json::Parse(text, request)) << text;
      m_Cmds.RunDriverCmd(cmd, request);
    }
  }
  EXPECT_TRUE(m_User->IsShowPenData() == false);
}

}  // namespace
