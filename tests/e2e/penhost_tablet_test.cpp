// The real penhost binary with tablet-sim serving simulated tablets: found at
// start and on hot-plug, identified, removed when unplugged mid-stroke and
// found again when they return. mail-peer keeps Penpanel's mailbox alive and
// the test process plays the Wintab monitor that receives the trace texts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <json/value.h>

#include "foundation/identity.h"
#include "foundation/json_helpers.h"
#include "tests/e2e/injected_log.h"
#include "tests/e2e/penhost_world.h"
#include "tests/support/copy_data_window.h"
#include "tests/support/temp_dir.h"
#include "tools/tablet-sim/tests/tablet_sim_process.h"

namespace e2e {
namespace {

using testing_support::WaitUntil;

// Penpanel's main window for the copied data Penhost sends it: the JSON texts
// of the settings-window kind, sent with the suite marker.
class CfgWndStandIn : public testing_support::CopyDataWindow {
 public:
  CfgWndStandIn() : CopyDataWindow("CfgWndStandIn") {}
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const testing_support::CopiedData& d : Received())
      if (d.dwData == foundation::kCopyKindToCfgWnd && d.wParam == foundation::kSuiteMarker) out.push_back(d.text);
    return out;
  }
};

// The JSON texts of `wnd` whose "cmd" is `cmd`, parsed.
std::vector<Json::Value> MessagesOf(CfgWndStandIn& wnd, int cmd) {
  std::vector<Json::Value> out;
  for (const std::string& text : wnd.Texts()) {
    Json::Value v;
    if (foundation::json::Parse(text, v) && v.isObject() && foundation::json::GetInt(v, "cmd", -1) == cmd)
      out.push_back(v);
  }
  return out;
}

class PenhostTabletTest : public PenhostWorld {
 protected:
  bool WaitForTrace(const std::string& prefix, const std::string& contains, int limitMs = kFoundLimitMs) {
    return WaitUntil(
        [&] {
          for (const std::string& t : m_Monitor.Texts())
            if (t.rfind(prefix, 0) == 0 && t.find(contains) != std::string::npos) return true;
          return false;
        },
        limitMs);
  }
  // Lets the running scans end, so what follows starts from a settled map.
  bool WaitScansIdle() {
    return WaitUntil(
        [&] {
          const std::string log = m_Programs.DriverLog();
          return CountOf(log, "OnScanHID Start") == CountOf(log, "OnScanHID End");
        },
        kFoundLimitMs);
  }
  int TraceCount(const std::string& text) {
    int n = 0;
    for (const std::string& t : m_Monitor.Texts()) n += t == text;
    return n;
  }
  // Penhost's CPU time (user + system) in clock ticks, from /proc.
  long CpuTicks() {
    std::ifstream in("/proc/" + std::to_string(m_Penhost->pid()) + "/stat");
    std::stringstream text;
    text << in.rdbuf();
    const std::string stat = text.str();
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip;  // state .. cmajflt
    long user = 0, sys = 0;
    fields >> user >> sys;
    return user + sys;
  }

  testing_support::MonitorWindow m_Monitor;
};

TEST_F(PenhostTabletTest, TabletPresentAtStartIsFoundIdentifiedAndOpened) {
  ASSERT_TRUE(m_Sim->Command("plug t1 NORVI_DEV07"));
  StartPenhost();
  ASSERT_TRUE(WaitForLog("检测到设备接入:NORVI_DEV07")) << m_Programs.DriverLog();
  // Identification asked the firmware for the RD string and the information block.
  EXPECT_TRUE(m_Sim->WaitFor(R"("index":201)"));
  EXPECT_TRUE(m_Sim->WaitFor(R"("index":200)"));
  // The identified record, as the trace feed shows it.
  EXPECT_TRUE(WaitForTrace("GetRDCode_HID:", "\"DEV07\""));
  EXPECT_TRUE(WaitForTrace("GetRDCode_HID:", "\"NORVI\""));
  EXPECT_TRUE(WaitForTrace("GetRDCode_HID:", "40000"));  // the simulated tablet's width
  EXPECT_TRUE(WaitUntil([&] { return TraceCount("Diver Connect_HID Success") >= 1; }));
  const std::string log = m_Programs.DriverLog();
  EXPECT_NE(log.find("find a device,HIDPath="), std::string::npos);
  EXPECT_EQ(CountOf(log, "检测到设备接入:"), 1) << log;
}

TEST_F(PenhostTabletTest, HidAndVendorUsbTabletsComeAndGoIndependently) {
  ASSERT_TRUE(m_Sim->Command("plug t1 NORVI_DEV07"));
  ASSERT_TRUE(m_Sim->Command("plug u1 GRP007_DEV16 transport=usb"));
  StartPenhost();
  ASSERT_TRUE(WaitForLog("检测到设备接入:NORVI_DEV07")) << m_Programs.DriverLog();
  ASSERT_TRUE(WaitForLog("检测到设备接入:GRP007_DEV16")) << m_Programs.DriverLog();
  EXPECT_TRUE(WaitForTrace("GetRDCode_WINUSB:", "\"DEV16\""));
  EXPECT_NE(m_Programs.DriverLog().find("find a device,USBPath="), std::string::npos);

  ASSERT_TRUE(m_Sim->Command("unplug u1"));
  ASSERT_TRUE(WaitForLog("检测到设备移除:GRP007_DEV16")) << m_Programs.DriverLog();
  ASSERT_TRUE(WaitScansIdle());
  // Another scan later, the HID tablet is still the one open device.
  ASSERT_TRUE(m_Sim->Command("plug u2 GRP007_DEV16 transport=usb"));
  ASSERT_TRUE(WaitForLog("检测到设备接入:GRP007_DEV16", 2)) << m_Programs.DriverLog();
  const std::string log = m_Programs.DriverLog();
  EXPECT_EQ(CountOf(log, "检测到设备移除:NORVI_DEV07"), 0) << log;
  EXPECT_EQ(CountOf(log, "检测到设备接入:NORVI_DEV07"), 1) << log;
}

// With the key configuration received (command 1, which names Penpanel's
// window) and the pen-data view open (command 0), each decoded sample goes to
// Penpanel's window as it was read; a new tablet is announced there with its
// tablet information.
TEST_F(PenhostTabletTest, DecodedSamplesReachPenpanelsWindowWhileThePenDataViewIsOpen) {
  CfgWndStandIn cfgWnd;
  const auto ekeyPath = m_Dir.path() / "EKeySetting.dt";
  std::ofstream(ekeyPath) << "{}";
  StartPenhost();
  Json::Value cmd1(Json::objectValue);
  cmd1["cmd"] = 1;
  cmd1["SenderMailName"] = kPenpanelMail;
  cmd1["param"]["UIWnd"] = Json::UInt64(cfgWnd.Handle());
  cmd1["param"]["EKeyCfgFilePath"] = ekeyPath.string();
  cmd1["param"]["UIAppPath"] = "";
  cmd1["param"]["LangName"] = "";
  cmd1["param"]["EnableInject"] = false;
  SendToPenhost(foundation::json::ToCompact(cmd1));
  SendToPenhost(R"({"cmd":0,"Msg":"Msg_ShowPrimaryPenData","SenderMailName":"NORVI_CfgAppMail"})");

  ASSERT_TRUE(m_Sim->Command("plug t1 NORVI_DEV07"));
  ASSERT_TRUE(WaitUntil([&] { return !MessagesOf(cfgWnd, 0).empty(); }, kFoundLimitMs)) << m_Programs.DriverLog();
  const Json::Value connected = MessagesOf(cfgWnd, 0).front();
  EXPECT_EQ(connected["param"]["Msg"].asString(), "DevConnected");
  const Json::Value& info = connected["param"]["TabletInfo"];
  ASSERT_TRUE(info.isObject()) << connected.toStyledString();
  const std::string key = foundation::json::GetString(info, "UUID");
  EXPECT_NE(key.find("_DEV07"), std::string::npos) << key;

  // A pen sample; sent again until one arrives (the tablet may still be opening).
  const auto samples = [&] { return MessagesOf(cfgWnd, 278); };
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (!samples().empty()) return true;
        m_Sim->Send("pen t1 x=12345 y=6789 p=4321 tx=5 ty=-7");
        return false;
      },
      kFoundLimitMs));
  const Json::Value p = samples().front()["param"];
  EXPECT_EQ(p["X"].asInt(), 12345);
  EXPECT_EQ(p["Y"].asInt(), 6789);
  EXPECT_EQ(p["P"].asInt(), 4321);
  EXPECT_EQ(p["AngleX"].asInt(), 5);
  EXPECT_EQ(p["AngleY"].asInt(), -7);
  EXPECT_EQ(p["MaxX"].asInt(), 40000);  // the simulated tablet's limits
  EXPECT_EQ(p["MaxY"].asInt(), 25000);
  EXPECT_EQ(p["MaxP"].asInt(), 8191);
  EXPECT_EQ(p["PenID"].asInt(), 0);

  // A whole stroke arrives, none of it lost, in the order it was drawn. Extra
  // copies of the single sample above may still be on their way: they are
  // told apart by their pressure.
  const auto strokeSamples = [&] {
    std::vector<Json::Value> out;
    for (const Json::Value& m : samples())
      if (m["param"]["P"].asInt() != 4321) out.push_back(m["param"]);
    return out;
  };
  ASSERT_TRUE(m_Sim->Command("stroke t1 1000 1000 30000 20000 n=100 p=3000"));
  ASSERT_TRUE(m_Sim->WaitFor(R"("event":"sent")"));
  // 5 hovering, 100 pressed, 5 hovering again.
  ASSERT_TRUE(WaitUntil([&] { return strokeSamples().size() >= 110; }));
  int pressed = 0, lastX = 0;
  for (const Json::Value& s : strokeSamples()) {
    if (s["P"].asInt() == 0) continue;
    ++pressed;
    EXPECT_GE(s["X"].asInt(), lastX);
    lastX = s["X"].asInt();
  }
  EXPECT_EQ(pressed, 100);
  EXPECT_EQ(lastX, 30000);
}

// A device that comes while a HID scan runs, and one that goes, are not lost:
// another scan follows the running one.
TEST_F(PenhostTabletTest, ChangesDuringAScanLeadToAnotherScan) {
  ASSERT_TRUE(m_Sim->Command("plug t1 NORVI_DEV07"));
  StartPenhost();
  ASSERT_TRUE(WaitForLog("检测到设备接入:NORVI_DEV07")) << m_Programs.DriverLog();
  ASSERT_TRUE(WaitScansIdle());
  const int scans = CountOf(m_Programs.DriverLog(), "OnScanHID Start");
  ASSERT_TRUE(m_Sim->Command("plug u1 GRP007_DEV16 transport=usb"));
  ASSERT_TRUE(WaitForLog("OnScanHID Start", scans + 1));
  // The scan waits for the new device's collections: the first goes meanwhile.
  ASSERT_TRUE(m_Sim->Command("unplug t1"));
  EXPECT_TRUE(WaitForLog("检测到设备接入:GRP007_DEV16")) << m_Programs.DriverLog();
  EXPECT_TRUE(WaitForLog("检测到设备移除:NORVI_DEV07")) << m_Programs.DriverLog();
}

class PenhostReplugTest : public PenhostTabletTest {
 protected:
  void SetUp() override {
    PenhostTabletTest::SetUp();
    // A section per model: its pen goes to the desktop.
    std::ofstream(m_Dir.path() / "EKeySetting.dt") << R"({
      "NORVI_DEV07": {"TabFuncOpts": 1, "KeyCfgGroupNum": 0, "KeyGroup": {"0": {"HKeys": {}}}},
      "GRP007_DEV16": {"TabFuncOpts": 1, "KeyCfgGroupNum": 0, "KeyGroup": {"0": {"HKeys": {}}}},
      "NORVI_DEV13": {"TabFuncOpts": 1, "KeyCfgGroupNum": 0, "KeyGroup": {"0": {"HKeys": {}}}},
      "NORVI_DEV15": {"TabFuncOpts": 1, "KeyCfgGroupNum": 0, "KeyGroup": {"0": {"HKeys": {}}}}})";
  }
  void SendKeyConfig() { SendToPenhost(KeyConfigCommand(m_Dir.path() / "EKeySetting.dt", kPenpanelMail)); }
  // Pen samples of tablet `id` reach the simulated desktop (as pen pointer
  // records or as mouse input, whichever the output chose). Each sample is
  // somewhere new: a pen that stays put is not reported again.
  size_t PenOutput() { return Injected(m_SimDir, "pointer").size() + Injected(m_SimDir, "mouse").size(); }
  bool Works(const std::string& id) {
    const size_t before = PenOutput();
    return WaitUntil(
        [&] {
          if (PenOutput() > before) return true;
          m_Sim->Send("pen " + id + " x=" + std::to_string(10000 + m_Step++ % 20000) + " y=12500 p=0");
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          return false;
        },
        kFoundLimitMs);
  }
  int m_Step = 0;
};

TEST_F(PenhostReplugTest, UnpluggedMidStrokeIsRemovedCleanlyAndFoundAgain) {
  StartPenhost();
  SendKeyConfig();
  ASSERT_TRUE(WaitForLog("OnScanHID End"));
  EXPECT_EQ(CountOf(m_Programs.DriverLog(), "检测到设备接入:"), 0);

  // Hot-plug: the device notice starts a scan.
  ASSERT_TRUE(m_Sim->Command("plug t1 NORVI_DEV07"));
  ASSERT_TRUE(WaitForLog("检测到设备接入:NORVI_DEV07")) << m_Programs.DriverLog();
  ASSERT_TRUE(WaitUntil([&] { return TraceCount("Diver Connect_HID Success") >= 1; }));

  // A long stroke (about 7 s at 266 reports/s), pulled out in the middle.
  // It is read once the first of its samples reaches the desktop.
  const size_t output = PenOutput();
  ASSERT_TRUE(m_Sim->Command("stroke t1 1000 1000 30000 20000 n=2000"));
  ASSERT_TRUE(WaitUntil([&] { return PenOutput() > output; })) << "none of it was read";
  ASSERT_TRUE(m_Sim->Command("unplug t1"));
  EXPECT_EQ(m_Sim->Count(R"("event":"sent")"), 0) << "the stroke ended before the unplug";
  ASSERT_TRUE(WaitForLog("检测到设备移除:NORVI_DEV07")) << m_Programs.DriverLog();
  ASSERT_TRUE(WaitForLog("ZTabletObj::~ZTabletObj()  End"));
  EXPECT_TRUE(m_Penhost->Running());

  // Nothing spins while the device is gone.
  const long before = CpuTicks();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const long spent = CpuTicks() - before;
  EXPECT_LT(spent, sysconf(_SC_CLK_TCK) / 2) << "penhost burnt CPU with the tablet gone";

  // It comes back: found, identified and opened again.
  ASSERT_TRUE(WaitScansIdle());
  ASSERT_TRUE(m_Sim->Command("plug t1 NORVI_DEV07"));
  ASSERT_TRUE(WaitForLog("检测到设备接入:NORVI_DEV07", 2)) << m_Programs.DriverLog();
  EXPECT_TRUE(WaitUntil([&] { return TraceCount("Diver Connect_HID Success") >= 2; }));
  ASSERT_TRUE(m_Sim->Command("stroke t1 1000 1000 30000 20000 n=50"));
  ASSERT_TRUE(m_Sim->WaitFor(R"("event":"sent")"));

  // The stop command ends it through the normal teardown.
  SendToPenhost(R"({"cmd":21})");
  const auto code = m_Penhost->WaitExit(10000);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 0);
  const std::string log = m_Programs.DriverLog();
  EXPECT_NE(log.find("Exit process"), std::string::npos);
  EXPECT_EQ(CountOf(log, "ZTabletObj::~ZTabletObj()  End"), 2) << log;
}

// Unplugged and plugged straight back (one command after the other), over
// HID, vendor USB and Bluetooth LE: the tablet always ends up working.
TEST_F(PenhostReplugTest, ReplugRightAfterUnplugEndsWithTheTabletWorking) {
  struct Case {
    const char* id;
    const char* plug;
    const char* model;
  };
  const Case cases[] = {
      {"t1", "plug t1 NORVI_DEV07", "NORVI_DEV07"},
      {"u1", "plug u1 GRP007_DEV16 transport=usb", "GRP007_DEV16"},
      {"b1", "plug b1 NORVI_DEV13 transport=ble", "NORVI_DEV13"},
  };
  StartPenhost();
  SendKeyConfig();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plug);
    ASSERT_TRUE(m_Sim->Command(c.plug));
    ASSERT_TRUE(WaitForLog(std::string("检测到设备接入:") + c.model))
        << m_Programs.DriverLog();
    ASSERT_TRUE(Works(c.id)) << m_Programs.DriverLog();
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(m_Sim->Send(std::string("unplug ") + c.id));
      ASSERT_TRUE(m_Sim->Command(c.plug));
      EXPECT_TRUE(Works(c.id)) << "round " << round << "\n" << m_Programs.DriverLog();
    }
  }
  // One open tablet of each, nothing left over from the earlier plugs.
  Command(2, R"({"Brand":"NORVI"})");
  Json::Value list;
  ASSERT_TRUE(WaitUntil([&] {
    for (const Json::Value& m : Mails())
      if (foundation::json::GetInt(m, "cmd", -1) == 257) list = m;
    return !list.isNull();
  }, kFoundLimitMs));
  EXPECT_EQ(list["param"]["devs"].size(), 3u) << list.toStyledString();
}

// Two tablets of one model; Penpanel makes the second current and the first
// again, then the second goes while Penpanel still asks about it. Penhost
// keeps answering within Penpanel's watchdog allowance (it restarts a Penhost
// that sends nothing for three of its 2-s ticks, so after 4 s at the
// earliest), the second tablet is removed and the first keeps working.
TEST_F(PenhostReplugTest, SecondTabletUnpluggedAfterDeviceSwitchesIsRemovedPromptly) {
  constexpr auto kWatchdogAllowance = std::chrono::milliseconds(4000);
  StartPenhost();
  SendKeyConfig();
  // The device key of each tablet: the list grows by one with each plug.
  std::vector<std::string> keys;
  auto plug = [&](const std::string& id) {
    ASSERT_TRUE(m_Sim->Command("plug " + id + " NORVI_DEV15"));
    ASSERT_TRUE(WaitForLog("检测到设备接入:NORVI_DEV15", static_cast<int>(keys.size()) + 1))
        << m_Programs.DriverLog();
    const size_t seen = Mails().size();
    Command(2, R"({"Brand":"NORVI"})");
    const Json::Value list = MailAt(seen);
    ASSERT_EQ(list["param"]["devs"].size(), keys.size() + 1) << list.toStyledString();
    for (const Json::Value& dev : list["param"]["devs"])
      if (std::find(keys.begin(), keys.end(), dev["UUID"].asString()) == keys.end())
        keys.push_back(dev["UUID"].asString());
    ASSERT_TRUE(Works(id));
  };
  plug("t1");
  plug("t2");
  ASSERT_EQ(keys.size(), 2u);
  const std::string ekey = foundation::json::ToCompact(Json::Value((m_Dir.path() / "EKeySetting.dt").string()));
  auto quoted = [](const std::string& key) { return foundation::json::ToCompact(Json::Value(key)); };
  // What Penpanel sends when a device becomes current: the configuration,
  // the device change, the battery and index queries and its options.
  auto switchTo = [&](const std::string& key) {
    Command(4, R"({"UUID":)" + quoted(key) + R"(,"EKeyCfgFilePath":)" + ekey + "}");
    for (int cmd : {8, 17, 35, 27, 24}) Command(cmd, R"({"UUID":)" + quoted(key) + "}");
  };
  size_t seen = Mails().size();
  switchTo(keys[1]);
  switchTo(keys[0]);
  // Battery and index answered for each.
  ASSERT_TRUE(WaitUntil([&] { return Mails().size() >= seen + 4; }, kFoundLimitMs)) << m_Programs.DriverLog();

  ASSERT_TRUE(m_Sim->Command("unplug t2"));
  // Penpanel, not yet told, still queries the second tablet and switches its
  // options; then the first tablet's index and the keep-alive.
  seen = Mails().size();
  const auto sent = std::chrono::steady_clock::now();
  for (int cmd : {17, 35, 27, 24}) Command(cmd, R"({"UUID":)" + quoted(keys[1]) + "}");
  Command(35, R"({"UUID":)" + quoted(keys[0]) + "}");
  Command(2, R"({"Brand":"NORVI"})");
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::vector<Json::Value> mails = Mails();
        return mails.size() > seen && foundation::json::GetInt(mails.back(), "cmd", -1) == 257;
      },
      kFoundLimitMs))
      << m_Programs.DriverLog();
  EXPECT_LT(std::chrono::steady_clock::now() - sent, kWatchdogAllowance) << "Penpanel would have restarted Penhost";
  const std::vector<Json::Value> mails = Mails();
  ASSERT_GE(mails.size(), seen + 2);
  const Json::Value& index = mails[mails.size() - 2];
  EXPECT_EQ(foundation::json::GetInt(index, "cmd", -1), 274);
  EXPECT_EQ(index["param"]["UUID"].asString(), keys[0]);
  EXPECT_EQ(index["param"]["Index"].asInt(), 7);

  ASSERT_TRUE(WaitForLog("检测到设备移除:NORVI_DEV15")) << m_Programs.DriverLog();
  ASSERT_TRUE(WaitForLog("ZTabletObj::~ZTabletObj()  End")) << m_Programs.DriverLog();
  ASSERT_TRUE(WaitScansIdle()) << m_Programs.DriverLog();
  EXPECT_TRUE(Works("t1")) << m_Programs.DriverLog();
  ASSERT_TRUE(m_Sim->Command("unplug t1"));
  EXPECT_TRUE(WaitForLog("检测到设备移除:NORVI_DEV15", 2)) << m_Programs.DriverLog();
  EXPECT_TRUE(m_Penhost->Running());
}

// A Bluetooth LE tablet that is there when Penhost starts is found and works.
TEST_F(PenhostReplugTest, BluetoothTabletPresentAtStartIsFound) {
  ASSERT_TRUE(m_Sim->Command("plug b1 NORVI_DEV13 transport=ble"));
  StartPenhost();
  SendKeyConfig();
  ASSERT_TRUE(WaitForLog("检测到设备接入:NORVI_DEV13")) << m_Programs.DriverLog();
  EXPECT_TRUE(Works("b1")) << m_Programs.DriverLog();
}

}  // namespace
}  // namespace e2e
