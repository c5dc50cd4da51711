// A tablet's screen mapping over simulated desktops and a real settings file:
// rectangles per screen, application and override, the unusable-desktop
// rules, calibration, pressure and options.

#include "penhost/input/tablet_mapping.h"

#include "foundation/tests/displays_sim_desktop.h"
#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/pen_settings.h"
#include "platform/core/clock.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

namespace pi = penhost::input;
namespace ps = penhost::settings;
using displays_testing::SimMonitor;
using pi::ZRect;

namespace {

// Load writes the section under this key and builds the mapping with the same string as its model.
// The two have to agree, or the mapping looks for a section that is not in the file.
constexpr const char* kModel = "ABC_M01";

// Two monitors side by side, 1920 pixels each; names sort as listed.
std::vector<SimMonitor> TwoScreens(int dpi1 = 96) {
  // dpi1 reaches DISPLAY2 alone; DISPLAY1 keeps the default of SimMonitor. The flag after the
  // rectangle marks DISPLAY1 as the primary monitor.
  return {{"DISPLAY1", {0, 0, 1920, 1080}, true}, {"DISPLAY2", {1920, 0, 3840, 1080}, false, dpi1}};
}

// Counts the display enumerations, so a test can tell one retry from the next.
class CountingDisplays final : public platform::IDisplays {
 public:
  // The wrapped displays are held by reference, so they must outlive this object.
  explicit CountingDisplays(platform::IDisplays& inner) : m_Inner(inner) {}
  std::vector<platform::DisplayDevice> EnumDisplaySettings() override {
    // Counted before the call is passed on, so an enumeration that finds nothing still counts. The
    // counter is atomic because one test reads it while another thread is inside ApplyDevCfg.
    ++calls;
    return m_Inner.EnumDisplaySettings();
  }
  std::vector<platform::MonitorDevice> EnumMonitors() override { return m_Inner.EnumMonitors(); }
  int GetMonitorDpi(uint64_t handle) override { return m_Inner.GetMonitorDpi(handle); }
  std::atomic<int> calls = 0;

 private:
  platform::IDisplays& m_Inner;
};

class MappingTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(desktop.WriteSame(TwoScreens())); }

  // Loads `section` as the device's settings and builds the mapping.
  void Load(const std::string& section, uint32_t maxPressure = 8191) {
    // Load can run several times in a test. The file is overwritten and the mapping replaced, but
    // logs and exits keep growing, so expectations on them cover the test so far. ApplyDevCfg is
    // left to the caller.
    const auto path = dir.path() / "EKeySetting.dt";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before LoadEKeyCfg opens the file. An empty section writes {}, which means no entry for the
    // model, not an empty entry.
    std::ofstream(path) << (section.empty() ? "{}" : "{\"" + std::string(kModel) + "\": " + section + "}");
    // A failed assertion leaves Load, not the calling test, which would then go on with the
    // previous mapping or with none.
    ASSERT_TRUE(cfg.LoadEKeyCfg(path));
    pi::ZMappingHooks hooks;
    hooks.log = [this](std::string_view l) { logs.emplace_back(l); };
    hooks.exitProcess = [this](int code) { exits.push_back(code); };
    mapping = std::make_unique<pi::ZTabletMapping>(
        pi::ZMappingDevice{kModel, "M01", 20000, 10000, maxPressure}, cfg, pen, displays, hooks);
  }
  pi::ZMapRects Rects(std::string_view app = {}) {
    pi::ZMapRects r;
    // ASSERT_TRUE cannot be used in a function that returns a value. On failure the caller gets r
    // as the call left it.
    EXPECT_TRUE(mapping->GetMapRects(app, r));
    return r;
  }

  testing_support::TempDir dir;
  displays_testing::SimDesktop desktop;
  // Built from desktop, as pen is built from cfg, so the declaration order matters here.
  CountingDisplays displays{desktop.displays()};
  ps::ZEKeyCfg cfg;
  ps::ZPenSettings pen{cfg};
  std::vector<std::string> logs;
  std::vector<int> exits;
  // Declared last and so destroyed first, while the settings, the displays and the vectors its
  // hooks write to still exist.
  std::unique_ptr<pi::ZTabletMapping> mapping;
};

TEST_F(MappingTest, ScreenChoiceAndFractions) {
  struct Row {
    const char* name;
    std::string section;
    ZRect a, b, c;
  };
  // Rectangles A and B are in 0..65535 units, C is in pixels. For the middle half, monitor 1 is
  // 32768 units wide from 32767: 32767 + 8192 = 40959 and 32767 + 24576 = 57343; in pixels 1920 +
  // 480 = 2400 and 1920 + 1440 = 3360. In the last row 0.5 and 0.50001 of 32767 both truncate to
  // 16383, so A and B take the whole screen while C keeps its empty span at 960.
  const Row rows[] = {
      {"no configuration: whole desktop", "", {0, 0, 65535, 65535}, {0, 0, 65535, 65535},
       {0, 0, 3840, 1080}},
      {"monitor 1", R"({"ScreenNum": 1})", {32767, 0, 65535, 65535}, {32767, 0, 65535, 65535},
       {1920, 0, 3840, 1080}},
      {"middle half of monitor 1",
       R"({"ScreenNum": 1, "ScreenData": {"DefaultSetting": {"1": {"ScreenMapAreaLeft": 0.25, "ScreenMapAreaRight": 0.75}}}})",
       {40959, 0, 57343, 65535}, {40959, 0, 57343, 65535}, {2400, 0, 3360, 1080}},
      {"index out of range: first screen", R"({"ScreenNum": 7})", {0, 0, 32767, 65535},
       {0, 0, 32767, 65535}, {0, 0, 1920, 1080}},
      {"inverted area from the file: whole screen",
       R"({"ScreenNum": 0, "ScreenData": {"DefaultSetting": {"0": {"ScreenMapAreaLeft": 0.8, "ScreenMapAreaRight": 0.2}}}})",
       {0, 0, 32767, 65535}, {0, 0, 32767, 65535}, {0, 0, 1920, 1080}},
      {"area too narrow for a unit: whole screen",
       R"({"ScreenNum": 0, "ScreenData": {"DefaultSetting": {"0": {"ScreenMapAreaLeft": 0.5, "ScreenMapAreaRight": 0.50001}}}})",
       {0, 0, 32767, 65535}, {0, 0, 32767, 65535}, {960, 0, 960, 1080}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh mapping per row keeps one row's rectangles from leaking into the next.
    Load(row.section);
    ASSERT_TRUE(mapping->ApplyDevCfg({}, 0));
    const pi::ZMapRects r = Rects();
    EXPECT_EQ(r.rectA, row.a);
    EXPECT_EQ(r.rectB, row.b);
    EXPECT_EQ(r.rectC, row.c);
    // The desktop bounds do not depend on the chosen screen or area.
    EXPECT_EQ(r.monitorDesktop, (ZRect{0, 0, 3840, 1080}));
  }
  // A bad index or area in the settings falls back to a usable rectangle; it does not count as an
  // unusable desktop.
  EXPECT_TRUE(exits.empty());
}

TEST_F(MappingTest, ScaleFactorsAndAbsoluteHelpers) {
  // Replaces the desktop from SetUp before the mapping reads it.
  ASSERT_TRUE(desktop.WriteSame(TwoScreens(144)));
  Load(R"({"ScreenNum": 1})");
  ASSERT_TRUE(mapping->ApplyDevCfg({}, 0));
  const pi::ZMapRects r = Rects();
  EXPECT_FLOAT_EQ(r.scales[pi::kScalePrimaryDpi], 1.0f);
  // 144 dpi over the base of 96 gives 1.5, taken from the mapped DISPLAY2 and not from the
  // primary.
  EXPECT_FLOAT_EQ(r.scales[pi::kScaleMappedDpi], 1.5f);
  EXPECT_EQ(r.primaryMonitorRect, (ZRect{0, 0, 1920, 1080}));
  EXPECT_EQ(mapping->PrimaryMonitor().deviceName, "DISPLAY1");
  EXPECT_EQ(mapping->GetAbsMouseRect(), (ZRect{32767, 0, 65535, 65535}));
  ZRect primary;
  ASSERT_TRUE(mapping->GetPrimaryMonitorAbsRect(primary));
  // The primary monitor's rectangle ignores ScreenNum. Its right edge is 1920 × 65535 / 3840 =
  // 32767.5, truncated.
  EXPECT_EQ(primary, (ZRect{0, 0, 32767, 65535}));
}

TEST_F(MappingTest, ApplicationRectanglesAreCachedUntilApplied) {
  // The area section is keyed by the file name Painter, while Apps lists the full path. Only the
  // top fraction is given; the other edges stay at the screen's own.
  Load(R"({"ScreenNum": 1, "Apps": [{"AppPath": "/opt/painter/Painter"}],
           "ScreenData": {"Painter": {"1": {"ScreenMapAreaTop": 0.5}}}})");
  ASSERT_TRUE(mapping->ApplyDevCfg({}, 0));
  // Half of 65535 is 32767.5, which truncates to 32767 for the top edge.
  EXPECT_EQ(Rects("/opt/painter/Painter").rectB, (ZRect{32767, 32767, 65535, 65535}));
  // An application outside the list gets the whole configured screen.
  EXPECT_EQ(Rects("/opt/other").rectB, (ZRect{32767, 0, 65535, 65535}));
  EXPECT_EQ(mapping->AppPaths(), (std::vector<std::string>{"/opt/painter/Painter"}));

  // The desktop grows: cached applications keep their rectangles until the next apply.
  ASSERT_TRUE(desktop.WriteSame({{"DISPLAY1", {0, 0, 1920, 1080}, true},
                                 {"DISPLAY2", {1920, 0, 3840, 1080}},
                                 {"DISPLAY3", {3840, 0, 5760, 1080}}}));
  EXPECT_EQ(Rects("/opt/painter/Painter").rectB, (ZRect{32767, 32767, 65535, 65535}));
  ASSERT_TRUE(mapping->ApplyDevCfg({}, 0));
  // Over 5760 pixels DISPLAY2 runs from 1920 × 65535 / 5760 = 21845 to 43690, which shows that the
  // apply dropped the cached entry.
  EXPECT_EQ(Rects("/opt/painter/Painter").rectB, (ZRect{21845, 32767, 43690, 65535}));
}

TEST_F(MappingTest, OverrideFollowsTheNamedScreen) {
  // With -1 no screen is configured, which leaves the choice of screen to the name given with the
  // override.
  Load(R"({"ScreenNum": -1})");
  ASSERT_TRUE(mapping->ApplyDevCfg({}, 0));
  // The name matches DISPLAY2 although its case differs and it has blanks around it.
  ASSERT_TRUE(mapping->SetAppScreenMap(true, 0.0f, 0.5f, 0.0f, 1.0f, "  display2 "));
  pi::ZMapRects r = Rects();
  EXPECT_TRUE(r.overrideOn);
  // Half of the 32768 units of DISPLAY2 added to its left edge: 32767 + 16384 = 49151.
  EXPECT_EQ(r.overrideA, (ZRect{32767, 0, 49151, 65535}));
  EXPECT_EQ(r.overrideB, (ZRect{32767, 0, 49151, 65535}));

  // Switched off: the rectangles stay, unused.
  ASSERT_TRUE(mapping->SetAppScreenMap(false, 0.0f, 1.0f, 0.0f, 1.0f, ""));
  r = Rects();
  EXPECT_FALSE(r.overrideOn);
  EXPECT_EQ(r.overrideB, (ZRect{32767, 0, 49151, 65535}));

  // No screen of that name: the whole desktop, never one pinned point.
  ASSERT_TRUE(mapping->SetAppScreenMap(true, 0.0f, 1.0f, 0.0f, 1.0f, "HDMI-9"));
  EXPECT_EQ(Rects().overrideB, (ZRect{0, 0, 65535, 65535}));
  // An inverted area: the whole named screen.
  ASSERT_TRUE(mapping->SetAppScreenMap(true, 0.9f, 0.1f, 0.0f, 1.0f, "DISPLAY1"));
  EXPECT_EQ(Rects().overrideA, (ZRect{0, 0, 32767, 65535}));
  EXPECT_EQ(logs.size(), 3u);  // display and monitor miss, inverted area
}

TEST_F(MappingTest, OverrideWithAConfiguredScreenIgnoresTheName) {
  Load(R"({"ScreenNum": 0})");
  ASSERT_TRUE(mapping->ApplyDevCfg({}, 0));
  // Screen 0 from the settings wins over DISPLAY2. Its right half starts at 32767 / 2, truncated
  // to 16383, and the upper half ends at 32767.
  ASSERT_TRUE(mapping->SetAppScreenMap(true, 0.5f, 1.0f, 0.0f, 0.5f, "DISPLAY2"));
  EXPECT_EQ(Rects().overrideB, (ZRect{16383, 0, 32767, 32767}));
}

TEST_F(MappingTest, DesktopWithoutScreensEndsTheProcessAtOnce) {
  Load("");
  ASSERT_TRUE(desktop.Write({}, {}));
  // The clock is not advanced here: a desktop with no screens is given up without the retries that
  // a screen without size gets.
  EXPECT_FALSE(mapping->ApplyDevCfg({}, 0));
  EXPECT_EQ(exits, (std::vector<int>{0}));
  ZRect r;
  EXPECT_FALSE(mapping->GetPrimaryMonitorAbsRect(r));
  EXPECT_FALSE(mapping->SetAppScreenMap(true, 0.0f, 1.0f, 0.0f, 1.0f, "DISPLAY1"));
  // The two calls after the apply bring the count from 1 to 3, so an earlier exit request does not
  // silence later ones.
  EXPECT_EQ(exits.size(), 3u);
}

TEST_F(MappingTest, ScreenWithoutSizeIsWaitedForThreeSeconds) {
  auto clock = std::make_shared<platform::ManualClock>();
  // Has to be in place before the apply starts, so that its pauses wait for Advance and not for
  // real time.
  platform::InstallClock(clock);
  // DISPLAY2 has equal left and right edges, so it is listed but has no width.
  ASSERT_TRUE(desktop.WriteSame({{"DISPLAY1", {0, 0, 1920, 1080}, true},
                                 {"DISPLAY2", {1920, 0, 1920, 1080}}}));
  Load(R"({"ScreenNum": 1})");
  std::atomic<bool> done = false;
  // Starts as true so that the expected false can come only from ApplyDevCfg. It is a plain bool,
  // read after the join.
  bool result = true;
  std::thread apply([&] {
    result = mapping->ApplyDevCfg({}, 0);
    done = true;
  });
  // One advance per retry: the screen is asked again before the next pause.
  int advanced = 0;
  int seen = 0;
  while (!done) {
    // A sleeper alone is not enough: just after an Advance the thread may still be counted from
    // the pause it is leaving. Waiting for a new enumeration as well ties each Advance to one
    // retry and keeps the count at 30.
    if (!testing_support::WaitUntil(
            [&] { return done || (clock->Sleepers() > 0 && displays.calls != seen); }))
      break;
    if (done) break;
    seen = displays.calls;
    clock->Advance(std::chrono::milliseconds(pi::kEmptyMapRetryMs));
    ++advanced;
  }
  apply.join();
  // The installed clock is shared by the process, so the real one is put back, after the join
  // because the thread still uses the manual one.
  platform::InstallClock(std::make_shared<platform::SystemClock>());
  EXPECT_FALSE(result);
  EXPECT_EQ(exits, (std::vector<int>{0}));
  EXPECT_EQ(advanced, 30);  // 3 whole seconds of retries every 100 ms
}

TEST_F(MappingTest, CalibrationComesFromTheSettings) {
  // The first value scales x, the third shifts it and the last divides: (1000 × 100 + 5000) / 1000
  // = 105.
  Load(R"({"CalibrateParam": [1000, 0, 5000, 0, 1000, 0, 1000]})");
  ASSERT_TRUE(mapping->ApplyDevCfg({}, 0));
  int32_t x = 100, y = 0;
  mapping->ApplyCalibration(x, y);
  EXPECT_EQ(x, 105);
  EXPECT_EQ(y, 0);
  x = 20000;  // MaxX
  mapping->ApplyCalibration(x, y);
  // The shift would give 20005, but a coordinate on the edge of the tablet is left as it is.
  EXPECT_EQ(x, 20000);
}

TEST_F(MappingTest, PressureThroughCurveAndSensitivity) {
  struct Row {
    const char* name;
    std::string section;
    uint32_t p, want;
  };
  // The gain is applied after the curve and then capped: at sensitivity 8 the input 8000 would
  // pass 8191 and stops there. An input above the device's maximum, such as 40000, is brought down
  // to it even with no gain.
  const Row rows[] = {
      {"sensitivity 1: the curve alone", R"({"MaxPressSensitivity": 1})", 1000, 1000},
      {"sensitivity 5: gain 1.5", R"({"MaxPressSensitivity": 5})", 1000, 1500},
      {"gain stops at the maximum", R"({"MaxPressSensitivity": 8})", 8000, 8191},
      {"the maximum passes unchanged", R"({"MaxPressSensitivity": 5})", 8191, 8191},
      {"above the maximum is the maximum", R"({"MaxPressSensitivity": 1})", 40000, 8191},
      {"no configuration: sensitivity 10", "", 1000, 2000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Load(row.section);
    ASSERT_TRUE(mapping->ApplyDevCfg({}, 0));
    EXPECT_EQ(mapping->MapPressure(0, "", row.p), row.want);
    EXPECT_EQ(mapping->MapPressure(3, "/opt/x", row.p), row.want);  // a pen built on first use
  }
}

TEST_F(MappingTest, ApplicationCurveBeforeAllApp) {
  // Pen 0 reads its curve from the application section: a steep curve for Painter.
  Load(R"({"MaxPressSensitivity": 1,
           "Apps": [{"AppPath": "/opt/Painter", "Ctr0X": 0, "Ctr0Y": 8191, "Ctr1X": 0, "Ctr1Y": 8191,
                     "Ctr2X": 0, "Ctr2Y": 8191}]})");
  ASSERT_TRUE(mapping->ApplyDevCfg({}, 0));
  // The application has no entry of its own, so the general curve applies and 1000 comes out
  // unchanged at sensitivity 1.
  EXPECT_EQ(mapping->MapPressure(0, "/opt/other", 1000), 1000u);
  // Control points at (0, 8191) lift the curve steeply from the start. The check is a lower bound,
  // so it does not fix the exact curve arithmetic.
  EXPECT_GT(mapping->MapPressure(0, "/opt/Painter", 1000), 4000u);
}

TEST_F(MappingTest, OptionsAreCopied) {
  // 135 is 0x87, so the bit 0x40 is clear and funcOpt40On is expected to stay 0.
  Load(R"({"PenFuncOpt": 135, "MouseSpeed": 0.75, "TabFuncOpts": 256})");
  ASSERT_TRUE(mapping->ApplyDevCfg({}, 0));
  pi::ZPenOptions o = mapping->Options();
  // The flags are checked against zero only, which leaves open what nonzero value stands for on.
  EXPECT_NE(o.tiltOn, 0);
  EXPECT_NE(o.pressureOn, 0);
  EXPECT_NE(o.winInkOn, 0);
  EXPECT_EQ(o.relativeOn, 0);
  EXPECT_EQ(o.funcOpt40On, 0);
  EXPECT_NE(o.penKeysOn, 0);
  EXPECT_NE(o.keyFuncNoticeOn, 0);
  // The stored speed is doubled: 0.75 gives 1.5.
  EXPECT_FLOAT_EQ(o.mouseSpeed, 1.5f);
  Load(R"({"MouseSpeed": 0.01})");
  ASSERT_TRUE(mapping->ApplyDevCfg({}, 0));
  // Doubling 0.01 would give 0.02; the result is held at the minimum factor.
  EXPECT_FLOAT_EQ(mapping->Options().mouseSpeed, pi::kMinMouseSpeedFactor);
}

}  // namespace
