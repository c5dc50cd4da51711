// ZDevConn's device options and keypad name reports against a tablet that
// keeps its option state, over HID and vendor USB.

#include <gtest/gtest.h>

#include <chrono>

#include "foundation/cmd_msg.h"
#include "foundation/tests/msg_test_window.h"
#include "penhost/commands/tests/clock_driver.h"
#include "penhost/commands/tests/option_device.h"
#include "penhost/input/dev_conn.h"
#include "penhost/input/dev_options.h"
#include "penhost/input/user.h"
#include "platform/core/clock.h"
#include "tests/support/temp_dir.h"

namespace pi = penhost::input;
using commands_test::Bytes;

namespace {

// The step loops sleep 100 ms between steps: the clock driver lets time
// pass whenever someone sleeps.
class DevOptions : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override { platform::InstallClock(m_Clock); }
  void TearDown() override { platform::InstallClock(std::make_shared<platform::SystemClock>()); }

  pi::ZDevConn& Conn(const std::string& customer = "NORVI", const std::string& rd = "DEV02") {
    pi::ZTabletInfo info;
    info.strCustomerCode = customer;
    info.strRDCode = rd;
    pi::ZDevInfo dev("\\\\?\\hid#vid_256c&pid_006d&col01#1", GetParam(), info);
    dev.featurePath = "\\\\?\\hid#vid_256c&pid_006d&col02#1";
    m_Conn = std::make_unique<pi::ZDevConn>(services, dev, nullptr);
    EXPECT_TRUE(m_Conn->Open());
    services.device.requests.clear();
    return *m_Conn;
  }

  testing_support::ScopedRuntimeDir m_Runtime;
  std::shared_ptr<platform::ManualClock> m_Clock = std::make_shared<platform::ManualClock>();
  commands_test::ClockDriver m_Driver{m_Clock, std::chrono::milliseconds(pi::kOptionStepMs)};
  commands_test::OptionServices services;
  std::unique_ptr<pi::ZDevConn> m_Conn;
};

INSTANTIATE_TEST_SUITE_P(Transports, DevOptions, ::testing::Values(pi::kConnHid, pi::kConnWinUsb),
                         [](const auto& info) { return info.param == pi::kConnHid ? "Hid" : "VendorUsb"; });

TEST(DevOptionTables, LevelCodesAndBatteryScales) {
  struct Row {
    int answer, brightness, dormant, rotation;
  } rows[] = {{1, 1, 0, 0}, {2, 2, 0, 90}, {3, 1, 0, 180}, {4, 3, 0, 270}, {8, 4, 0, 0}, {15, 1, 1, 0},
              {16, 5, 0, 0}, {30, 1, 2, 0}, {60, 1, 3, 0}, {90, 1, 4, 0}, {120, 1, 5, 0}, {0, 1, 0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.answer);
    EXPECT_EQ(pi::BrightnessFromAnswer(r.answer), r.brightness);
    EXPECT_EQ(pi::DormantFromAnswer(r.answer), r.dormant);
    EXPECT_EQ(pi::RotationFromAnswer(r.answer), r.rotation);
  }
  const std::pair<int, int> percent[] = {{0, 20}, {20, 20}, {21, 40}, {60, 60}, {79, 80}, {100, 100}, {101, 20}};
  for (auto [value, level] : percent) EXPECT_EQ(pi::BatteryPercentLevel(value), level) << value;
  const std::pair<int, int> steps[] = {{0, 20}, {1, 20}, {2, 40}, {3, 40}, {4, 20}, {5, 60}, {15, 60},
                                       {16, 20}, {17, 80}, {127, 80}, {128, 100}, {129, 20}, {255, 20}};
  for (auto [value, level] : steps) EXPECT_EQ(pi::BatteryStepLevel(value), level) << value;
}

TEST(DevOptionTables, KeypadReportBytesAndNameCuts) {
  const auto group = pi::BuildGroupNameReport(2, "AB");
  const Bytes groupHead(group.begin(), group.begin() + 11);
  EXPECT_EQ(groupHead, (Bytes{0x18, 0x01, 0x05, 0x03, 3, 4, 'A', 0, 'B', 0, 0}));
  const auto key = pi::BuildKeyNameReport(0, 4, "\xE7\xAC\x94");  // one CJK character
  const Bytes keyHead(key.begin(), key.begin() + 11);
  EXPECT_EQ(keyHead, (Bytes{0x18, 0x02, 0x05, 0x03, 1, 0, 5, 2, 0x14, 0x7B, 0}));

  const std::string forty(40, 'x');
  const auto longGroup = pi::BuildGroupNameReport(0, forty);
  const auto longKey = pi::BuildKeyNameReport(0, 0, forty);
  EXPECT_EQ(longGroup[5], 58);
  EXPECT_EQ(longKey[7], 56);
  // A cut that would split a surrogate pair drops the lone half.
  const std::string emojiAtEnd = std::string(28, 'x') + "\xF0\x9F\x98\x80";
  EXPECT_EQ(pi::KeypadNameBytes(emojiAtEnd, pi::kGroupNameMaxChars).size(), 56u);
}

TEST_P(DevOptions, BatteryAndIndex) {
  pi::ZDevConn& conn = Conn();
  services.device.battery = 55;
  EXPECT_EQ(conn.GetBatteryLevel(), 60);
  services.device.battery = 3;
  services.device.batterySecond = 0;  // the step scale, where the vendor interface says so
  EXPECT_EQ(conn.GetBatteryLevel(), GetParam() == pi::kConnWinUsb ? 40 : 20);
  services.device.battery = 128;
  EXPECT_EQ(conn.GetBatteryLevel(), GetParam() == pi::kConnWinUsb ? 100 : 20);
  EXPECT_EQ(conn.GetIndexValue(), 7);
}

TEST_P(DevOptions, StepLoopsReachTheLevelClampedAndStopAfterElevenSteps) {
  pi::ZDevConn& conn = Conn();
  conn.SetBrightness(9);  // treated as 5
  EXPECT_EQ(services.device.brightness, 5);
  conn.SetBrightness(0);  // treated as 1
  EXPECT_EQ(services.device.brightness, 1);
  conn.SetDormantTime(5);  // never set beyond 4
  EXPECT_EQ(services.device.sleep, 4);
  conn.SetDormantTime(2);
  EXPECT_EQ(services.device.sleep, 2);
  conn.SetRotateDegree(-90);
  EXPECT_EQ(services.device.rotation, 2);
  services.device.requests.clear();
  conn.SetRotateDegree(45);
  EXPECT_TRUE(services.device.Requests().empty());

  services.device.stuck = true;
  services.device.requests.clear();
  conn.SetBrightness(4);
  const std::vector<int> sent = services.device.Requests();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), pi::kReqBrightnessUp), pi::kMaxOptionSteps);
}

TEST_P(DevOptions, TouchAndMultimediaSwitchOnlyWhenTheDeviceDiffers) {
  pi::ZDevConn& conn = Conn();
  services.device.touch = 1;
  conn.EnableTouchMonitor(true);
  EXPECT_EQ(services.device.Requests(), std::vector<int>{pi::kReqTouchState});
  conn.EnableTouchMonitor(false);
  EXPECT_EQ(services.device.touch, 0);

  services.device.requests.clear();
  conn.EnableMultimedia(true);  // the toggle answers on at once
  EXPECT_EQ(services.device.Requests(), std::vector<int>{pi::kReqMultimedia});
  conn.EnableMultimedia(true);  // answers off, so once more
  EXPECT_EQ(services.device.multimedia, 1);
}

TEST_P(DevOptions, WheelRequestsDependOnTheModel) {
  Conn().EnableWindowsWheel(true);
  EXPECT_EQ(services.device.Requests(), (std::vector<int>{pi::kReqWheelOn, pi::kReqWheel2On}));
  Conn("dev19", "DEV22").EnableWindowsWheel(false);
  EXPECT_EQ(services.device.Requests(), (std::vector<int>{pi::kReqWheelOldOff, pi::kReqWheel2Off}));
}

TEST_P(DevOptions, QueriesWithoutATransportAnswerTheirDefaults) {
  services.present = false;
  pi::ZTabletInfo info;
  pi::ZDevConn conn(services, pi::ZDevInfo("nowhere", GetParam(), info), nullptr);
  EXPECT_FALSE(conn.Open());
  EXPECT_EQ(conn.GetBatteryLevel(), pi::kBatteryUnknown);
  EXPECT_EQ(conn.GetIndexValue(), pi::kIndexUnknown);
  EXPECT_EQ(conn.GetDormantTime(), 0);
  EXPECT_EQ(conn.GetRotateDegree(), 0);
  int level = 0;
  EXPECT_FALSE(conn.GetBrightness(level));
  EXPECT_EQ(level, 1);
  EXPECT_FALSE(conn.PadB_SetGroupName(0, "G"));
}

// Keypad names go through the HID feature collection.
using KeypadNames = DevOptions;
INSTANTIATE_TEST_SUITE_P(Hid, KeypadNames, ::testing::Values(pi::kConnHid));

TEST_P(KeypadNames, WriteToAGoneDeviceAsksForOneRescan) {
  static foundation::testing::TargetWnd* target = [] {
    auto* wnd = new foundation::testing::TargetWnd;  // lives as long as the process
    wnd->Create();
    foundation::RegisterPostedCmdTarget(wnd->GetHwnd());
    return wnd;
  }();
  ASSERT_NE(target->GetHwnd(), 0u);
  struct Rescans : foundation::ICmdMsgHandler {
    void OnCmdMsg(const std::string& cmd, const Json::Value& param) override {
      if (cmd == pi::kCmdRemoveAndReScan) keys.push_back(param["UUID"].asString());
    }
    std::vector<std::string> keys;
  } rescans;

  pi::ZDevConn& conn = Conn();
  EXPECT_TRUE(conn.PadB_SetEKeyName(1, 2, "Key"));
  services.device.featureError = platform::kErrGenFailure;
  EXPECT_FALSE(conn.PadB_SetGroupName(1, "G"));
  services.device.featureError = platform::kErrDeviceNotConnected;
  EXPECT_FALSE(conn.PadB_SetGroupName(1, "G"));
  foundation::testing::PumpPending();
  EXPECT_EQ(rescans.keys, std::vector<std::string>{conn.DevInfo().GetPathKey()});
  ASSERT_EQ(services.device.features.size(), 3u);
  EXPECT_EQ(services.device.features[0].size(), pi::kKeypadReportSize);
}

}  // namespace
