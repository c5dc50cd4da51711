// The real penhost with tablet-sim, the simulated desktop and wintab-probe as
// the drawing application under the cursor: a tip-down brings the probe's
// window to the front (the simulated desktop's foreground.json then names
// it), and the output chosen for the probe's executable name decides whether
// the stroke arrives as Wintab packets at the probe (with the mouse echo in
// injected.jsonl) or as virtual digitizer reports.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <json/value.h>

#include "foundation/json_helpers.h"
#include "platform/core/file_io.h"
#include "tests/e2e/injected_log.h"
#include "tests/e2e/penhost_world.h"
#include "tests/e2e/probe_process.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
namespace json = foundation::json;
using testing_support::WaitUntil;

constexpr int kLimitMs = kFoundLimitMs;
constexpr const char* kModel = "NORVI_DEV07";
constexpr const char* kConnected = "检测到设备接入:NORVI_DEV07";
// The simulated model: tablet counts and pressure range.
constexpr int kMaxX = 40000;
constexpr int kMaxY = 25000;
constexpr int kMaxP = 8191;
// Wintab packets carry pressure 0..8192; the driver's positions are 0..65535.
constexpr int kWintabMaxP = 8192;
constexpr int kAbsMax = 65535;
// The stroke: from (1000, 1000) to (30000, 20000), 30 contact points with a
// pressure swell peaking at 6000, framed by five hovering reports each.
constexpr const char* kStroke = "stroke t1 1000 1000 30000 20000 n=30 p=6000";
constexpr int kStrokePoints = 30;
constexpr int kStrokeHover = 5;
constexpr double kPi = 3.14159265358979323846;
constexpr int kPacketsMax = 141;
constexpr unsigned kMouseLeftDown = 0x2;
constexpr unsigned kMouseLeftUp = 0x4;
constexpr int kVmStatusTouch = 0x03;
constexpr int kVmStatusHover = 0x02;
constexpr int kVmStatusEraserHover = 0xE2;

// Express key 0 toggles the eraser (a tool function, ToolFun 1).
constexpr const char* kEKeySetting = R"({"NORVI_DEV07": {"TabFuncOpts": 1, "KeyCfgGroupNum": 0,
  "KeyGroup": {"0": {"HKeys": {"key0": {"EKFunc": 4, "ToolFun": 1}}}}}})";

// The contact point i of kStroke as tablet-sim sends it.
struct StrokePoint {
  int x, y, p;
};
StrokePoint StrokeAt(int i) {
  const double t = static_cast<double>(i) / (kStrokePoints - 1);
  const double p = std::max(1.0, 6000.0 * (0.3 + 0.7 * std::sin(kPi * t)));
  return {static_cast<int>(std::lround(1000 + 29000 * t)), static_cast<int>(std::lround(1000 + 19000 * t)),
          static_cast<int>(p)};
}

// One virtual digitizer report of injected.jsonl: its inner id and status bytes.
int ReportByte(const Json::Value& vm, size_t index) {
  const std::string hex = json::GetString(vm, "report");
  return hex.size() >= 2 * index + 2 ? std::stoi(hex.substr(2 * index, 2), nullptr, 16) : -1;
}

class PenhostWintabPenTest : public PenhostWorld {
 protected:
  // Penhost with the tablet, the ink input service running (so the virtual
  // digitizer is connected), DisableWinInk.cfg listing `disabledApp` (none:
  // not in force), and wintab-probe running as `appName` with context 1 open
  // under the cursor while another process is in front.
  void Start(const std::string& appName, const std::string& disabledApp) {
    std::ofstream(m_SimDir / "services.json") << R"({"TabletInputService": true})";
    std::ofstream(m_Programs.path() / "DisableWinInk.cfg")
        << (disabledApp.empty() ? std::string(R"({"Using": false, "Apps": []})")
                                : R"({"Using": true, "Apps": [")" + disabledApp + R"("]})");
    const fs::path cfg = m_Dir.path() / "EKeySetting.dt";
    std::ofstream(cfg) << kEKeySetting;
    ASSERT_TRUE(m_Sim->Command(std::string("plug t1 ") + kModel));
    StartPenhost();
    SendToPenhost(KeyConfigCommand(cfg, kPenpanelMail));
    ASSERT_TRUE(WaitForLog(kConnected)) << m_Programs.DriverLog();

    m_ProbeExe = m_Dir.path() / appName;
    fs::copy_file(testing_support::BinPath("wintab-probe"), m_ProbeExe);
    m_Probe = std::make_unique<ProbeProcess>(m_ProbeExe, m_Dir.path() / "probe.out");
    ASSERT_TRUE(m_Probe->child().Running());
    m_ProbePid = static_cast<uint32_t>(m_Probe->child().pid());
    m_Probe->Ask("open 1 1");
    ASSERT_EQ(m_Probe->Ask("qsizeset 1 1000")["bRet"].asUInt(), 1u);  // room for a whole stroke

    Json::Value fg(Json::objectValue);
    fg["path"] = "/usr/bin/text-editor";
    fg["pid"] = static_cast<Json::UInt>(getpid());  // a live process without a context
    fg["underCursor"]["pid"] = m_ProbePid;
    fg["underCursor"]["path"] = m_ProbeExe.string();
    ASSERT_TRUE(platform::ReplaceFileAtomically(m_SimDir / "foreground.json", json::ToCompact(fg)));
  }

  // The process foreground.json names as the one in front.
  uint32_t ForegroundPid() const {
    Json::Value fg;
    std::ifstream in(m_SimDir / "foreground.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return json::Parse(text, fg) ? json::GetUInt(fg, "pid") : 0;
  }

  // Takes every queued packet out of context 1, oldest first.
  std::vector<Json::Value> TakePackets() {
    std::vector<Json::Value> all;
    for (;;) {
      const Json::Value got = m_Probe->Ask("packets get 1 " + std::to_string(kPacketsMax));
      const Json::Value& packets = got["packets"];
      if (!packets.isArray() || packets.empty()) return all;
      for (const Json::Value& p : packets) all.push_back(p);
    }
  }

  // Plays kStroke and waits until tablet-sim sent all of it.
  void Stroke() {
    const int sent = m_Sim->Count(R"("event":"sent")");
    ASSERT_TRUE(m_Sim->Command(kStroke));
    ASSERT_TRUE(m_Sim->WaitFor(R"("event":"sent")", sent + 1));
  }

  fs::path m_ProbeExe;
  uint32_t m_ProbePid = 0;
  std::unique_ptr<ProbeProcess> m_Probe;
};

// FireAlpaca would take the virtual digitizer, but DisableWinInk.cfg lists it:
// its Wintab context gets the stroke as packets in the context's own output
// coordinates, in order, and the system gets the mouse echo.
TEST_F(PenhostWintabPenTest, TipDownActivatesTheWindowAndTheStrokeArrivesAsWintabPackets) {
  Start("FireAlpaca", "FireAlpaca");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(PenUntil(*m_Sim, m_SimDir, "mouse", kLimitMs)) << m_Programs.DriverLog();
  TakePackets();
  EXPECT_EQ(ForegroundPid(), static_cast<uint32_t>(getpid()));  // hovering activates nothing

  const size_t mouseBefore = Injected(m_SimDir, "mouse").size();
  Stroke();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(WaitUntil([&] { return ForegroundPid() == m_ProbePid; }, kLimitMs)) << "the tip-down activates";

  std::vector<Json::Value> packets;
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (Json::Value& p : TakePackets()) packets.push_back(std::move(p));
        return packets.size() >= static_cast<size_t>(kStrokePoints + 2 * kStrokeHover);
      },
      kLimitMs))
      << packets.size() << " packets\n"
      << m_Programs.DriverLog();

  const Json::Value ctx = m_Probe->Ask("get 1")["LogCtx"];
  const double orgX = ctx["nOutOrgX"].asInt(), orgY = ctx["nOutOrgY"].asInt();
  const double extX = ctx["nOutExtX"].asInt(), extY = ctx["nOutExtY"].asInt();
  ASSERT_NE(extX, 0);
  ASSERT_NE(extY, 0);
  int contact = 0;
  uint32_t lastSerial = 0;
  for (size_t i = 0; i < packets.size(); ++i) {
    const Json::Value& p = packets[i];
    if (i > 0) {
      EXPECT_EQ(p["pkSerialNumber"].asUInt(), lastSerial + 1) << "packet " << i;
    }
    lastSerial = p["pkSerialNumber"].asUInt();
    if (p["pkNormalPressure"].asUInt() == 0) {
      EXPECT_EQ(p["pkButtons"].asUInt(), 0u) << "packet " << i;
      continue;
    }
    ASSERT_LT(contact, kStrokePoints) << "packet " << i;
    SCOPED_TRACE("contact point " + std::to_string(contact));
    const StrokePoint s = StrokeAt(contact++);
    // The driver's absolute position over the one screen, then the context's scale.
    const double ax = std::trunc(kAbsMax * (static_cast<float>(s.x) / kMaxX) + 0.5);
    const double ay = std::trunc(kAbsMax * (static_cast<float>(s.y) / kMaxY) + 0.5);
    const double wy = kAbsMax - ay;  // Wintab's y grows upward
    EXPECT_NEAR(p["pkX"].asInt(), std::trunc(ax * std::abs(extX) / kAbsMax + orgX), 1);
    EXPECT_NEAR(p["pkY"].asInt(), std::trunc((extY > 0 ? wy : kAbsMax - wy) * std::abs(extY) / kAbsMax + orgY), 1);
    EXPECT_EQ(p["pkNormalPressure"].asInt(), static_cast<int>(int64_t{s.p} * kWintabMaxP / kMaxP));
    EXPECT_EQ(p["pkButtons"].asUInt(), 1u);
    EXPECT_EQ(p["pkCursor"].asUInt(), 1u);  // the brush
  }
  EXPECT_EQ(contact, kStrokePoints);

  // The mouse echo of the same stroke: one press at the tip-down, one release at the lift.
  const std::vector<Json::Value> mouse = Injected(m_SimDir, "mouse");
  int downs = 0, ups = 0;
  for (size_t i = mouseBefore; i < mouse.size(); ++i) {
    downs += (mouse[i]["flags"].asUInt() & kMouseLeftDown) ? 1 : 0;
    ups += (mouse[i]["flags"].asUInt() & kMouseLeftUp) ? 1 : 0;
  }
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_GE(mouse.size() - mouseBefore, static_cast<size_t>(kStrokePoints));
  EXPECT_TRUE(Injected(m_SimDir, "vm").empty());
}

// Not listed, FireAlpaca takes the virtual digitizer even with its Wintab
// context open: the probe's window is still activated, but no packet reaches
// it. A tool key then sends the neutral report, and the eraser is in force.
TEST_F(PenhostWintabPenTest, FireAlpacaTakesTheVirtualDigitizerDespiteItsContext) {
  Start("FireAlpaca", "");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(PenUntil(*m_Sim, m_SimDir, "vm", kLimitMs)) << m_Programs.DriverLog();
  Stroke();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(WaitUntil([&] { return ForegroundPid() == m_ProbePid; }, kLimitMs)) << "the tip-down activates";
  ASSERT_TRUE(WaitUntil(
      [&] {
        int touched = 0;
        for (const Json::Value& vm : Injected(m_SimDir, "vm")) touched += ReportByte(vm, 3) == kVmStatusTouch;
        return touched == kStrokePoints;
      },
      kLimitMs));
  for (const Json::Value& vm : Injected(m_SimDir, "vm")) EXPECT_EQ(ReportByte(vm, 2), 5);  // 8K pressure: id 5
  EXPECT_TRUE(TakePackets().empty());

  // The stroke's last hover reports may still be on their way: the output
  // settles (no new report for a while) before the key is pressed.
  size_t before = Injected(m_SimDir, "vm").size();
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const size_t now = Injected(m_SimDir, "vm").size();
        const bool settled = now == before;
        before = now;
        return settled;
      },
      kLimitMs));
  ASSERT_TRUE(m_Sim->Command("keys t1 0x1"));
  ASSERT_TRUE(m_Sim->Command("keys t1 0x0"));
  // The stroke's last hover reports may still be coming in; the neutral report follows them.
  size_t neutral = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::vector<Json::Value> vm = Injected(m_SimDir, "vm");
        for (size_t i = before; i < vm.size(); ++i) {
          if (ReportByte(vm[i], 3) != kVmStatusHover) {
            neutral = i;
            return true;
          }
        }
        return false;
      },
      kLimitMs));
  // Status 0 at 0, 0 with pressure 0 and no tilt.
  EXPECT_EQ(json::GetString(Injected(m_SimDir, "vm")[neutral], "report").substr(0, 24), "400a05000000000000000000");
  ASSERT_TRUE(PenUntil(*m_Sim, m_SimDir, "vm", kLimitMs, neutral + 1));
  EXPECT_EQ(ReportByte(Injected(m_SimDir, "vm").back(), 3), kVmStatusEraserHover);
}

}  // namespace
}  // namespace e2e
