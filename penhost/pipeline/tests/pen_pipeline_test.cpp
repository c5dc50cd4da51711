// The pen pipeline on a fake tablet with the real output back-ends over
// recording devices: a sample and the settings give exactly one back-end call.

#include "penhost/pipeline/pen_pipeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "penhost/keys/key_tablet.h"
#include "penhost/keys/mouse_hold_bits.h"
#include "penhost/keys/tests/key_test_support.h"
#include "penhost/output/pen_output.h"
#include "penhost/output/tests/recording_injector.h"
#include "penhost/output/vm_interface.h"
#include "platform/core/clock.h"
#include "platform/inject/pointer_injector.h"

namespace pp = penhost::pipeline;
namespace pi = penhost::input;
namespace po = penhost::output;

namespace {

// Keeps each report in memory and answers Ok whether or not it is open; Backend() only asks if the
// list is empty.
class FakeDigitizer final : public platform::IVirtualDigitizer {
 public:
  bool Open() override { return open = true; }
  bool IsOpen() const override { return open; }
  void Close() override { open = false; }
  WriteResult Write(const platform::VmReport& r, uint32_t) override {
    reports.push_back(r);
    return WriteResult::Ok;
  }
  bool open = false;
  std::vector<platform::VmReport> reports;
};

class FakePointer final : public platform::IPointerInjector {
 public:
  bool Init() override { return true; }
  void Inject(const platform::PenPointerRecord& r) override { records.push_back(r); }
  std::vector<platform::PenPointerRecord> records;
};

// hasCtx drives both the context lookup and the answer to a pushed packet. An empty path plays a
// process the server does not know, which sends the pipeline to the desktop's image path.
class FakeWintab final : public po::IWintabOut {
 public:
  bool GetProcessPath(uint32_t, std::string& p) override {
    p = path;
    return !path.empty();
  }
  // `out` is left as the caller made it; the tests depend on the yes or no alone.
  bool GetTopContext(uint32_t, TopContext& out) override { return hasCtx; }
  bool PushPacket(uint32_t, const po::ZWintabOutSample& s, uint32_t& options) override {
    // Counted before the answer, so a push that is refused counts as well.
    ++pushes;
    options = 0;
    return hasCtx;
  }
  void PostCtxOverlap(uint32_t, bool) override {}
  std::string path = "/usr/bin/app";
  bool hasCtx = false;
  int pushes = 0;
};

// Settings are public fields that a test changes between samples. penOut, lastOut and st are
// returned by reference, so the pipeline's writes land here and can be checked afterwards.
class FakePenTablet final : public pp::IPenTablet {
 public:
  const pi::ZMappingDevice& Device() const override { return dev; }
  bool& PenOut() override { return penOut; }
  uint32_t& LastOutPressure() override { return lastOut; }
  int PenId() const override { return 0; }
  pp::ZPenTabletState& PenState() override { return st; }
  penhost::keys::ZKeyFuncState& KeyFuncState() override { return keyTablet.state; }
  penhost::keys::IKeyTablet& KeyTablet() override { return keyTablet; }
  void GetCurAppPath(std::string& out) override { out = app; }
  void GetCommandAppPath(std::string& out) override { out = cmdApp; }
  bool GetMapRects(std::string_view, pi::ZMapRects& out) override {
    out = rects;
    return true;
  }
  pi::ZRect GetAbsMouseRect() override { return rects.rectB; }
  pi::ZRect GetPrimaryMonitorAbsRect() override { return rects.rectB; }
  // Shifting x alone is enough to tell a point taken before calibration from one taken after it.
  void ApplyCalibration(int32_t& x, int32_t& y) override { x += calibrateDx; }
  // A factor other than 1 makes skipped mapping visible: with factor 3, a raw 50 that comes out as
  // 50 was never mapped.
  uint32_t MapPressure(std::string_view, uint32_t p) override { return p * pressureFactor; }
  pi::ZPenOptions Options() override { return opt; }
  bool IsPointCapture() override { return capture; }
  void PostPenPoint(bool tip, int x, int y) override { points.push_back({tip, x, y}); }
  bool SoftKeysOn() override { return softKeys; }
  penhost::settings::ZArea TabletArea() override { return area; }
  int RotateAngle() override { return rotate; }
  pp::ZSoftKeyCut SoftKeyCut() override { return cut; }
  // The strip is judged by y alone and its bottom edge is outside: with softKeyBottom 100, y 99
  // hits the key and y 100 does not.
  int FindSoftKeyAt(int32_t, int32_t y) override { return y < softKeyBottom ? softKeyAt : -1; }

  struct Point {
    bool tip;
    int x, y;
  };
  // Limits of 1000 make coordinates easy to read as fractions: x 250 is 0.25.
  pi::ZMappingDevice dev{"ABC_T1", "T1", 1000, 1000, 1000};
  bool penOut = true;
  uint32_t lastOut = 0;
  pp::ZPenTabletState st;
  keys_test::FakeTablet keyTablet;
  std::string app = "/usr/bin/app";
  std::string cmdApp = "/usr/bin/chosen";
  pi::ZMapRects rects;
  pi::ZPenOptions opt;
  int32_t calibrateDx = 0;
  uint32_t pressureFactor = 1;
  bool capture = false;
  std::vector<Point> points;
  bool softKeys = false;
  // The default value stands for the whole tablet; tests go back to it by assigning {}.
  penhost::settings::ZArea area;
  int rotate = 0;
  pp::ZSoftKeyCut cut;
  int softKeyAt = -1;
  int softKeyBottom = 0;
};

// Runs the real pipeline and the real ZPenOutput over fakes and a manual clock, so that timing
// rules can be tested to the millisecond. Most tests set fields, call Run and then ask Backend()
// or the recorded lists what came out.
class PenPipelineTest : public ::testing::Test {
 protected:
  PenPipelineTest() {
    platform::InstallClock(clock);
    // Moves the ticks well away from 0, the value idleSinceMs uses for "not idle".
    clock->Advance(std::chrono::milliseconds(10000));
    // Rectangles A and B use the 0 to 65535 range of absolute mouse input; the others are in
    // pixels of a 1920 by 1080 screen.
    tablet.rects.rectA = {0, 0, 65535, 65535};
    tablet.rects.rectB = {0, 0, 65535, 65535};
    tablet.rects.rectC = {0, 0, 1920, 1080};
    tablet.rects.monitorDesktop = {0, 0, 1920, 1080};
    tablet.rects.displayScreen = {0, 0, 1920, 1080};
    tablet.rects.primaryMonitorRect = {0, 0, 1920, 1080};
    // With ink off and no Wintab context the choice falls to the mouse, the baseline that many
    // tests expect.
    tablet.opt.winInkOn = 0;
    digitizer.Open();
    // The pipeline takes a reference to *output, so the output must exist first.
    output = std::make_unique<po::ZPenOutput>(po::ZOutputSeams{injector, vm, pointer, desktop, &wintab});
    pipeline = std::make_unique<pp::ZPenPipeline>(pp::ZPipelineSeams{*output, wintab, holdBits, desktop});
  }
  // The clock is process-wide; without this, later tests in the same binary would keep running on
  // the stopped manual clock.
  ~PenPipelineTest() override { platform::InstallClock(std::make_shared<platform::SystemClock>()); }

  // Which back-end the last sample reached.
  std::string Backend() {
    // Looks at the records in a fixed order and names the first one that is not empty, then clears
    // them all. The answer therefore covers every sample since the previous call, so a test that
    // cares about one sample calls this right before and after it.
    std::string what;
    if (companionPosts) what = "companion";
    else if (!digitizer.reports.empty()) what = "vhid";
    else if (!pointer.records.empty()) what = "pointer";
    else if (wintab.pushes) what = "wintab";
    else if (!injector.batches.empty()) {
      // The last input of the last batch decides: the absolute flag separates mapped mouse output
      // from the relative output of game mode.
      const platform::MouseInput& m = injector.batches.back().back().mi;
      what = (m.flags & platform::MOUSEEVENTF_ABSOLUTE) ? "mouse" : "relmouse";
    } else {
      what = "none";
    }
    companionPosts = 0;
    digitizer.reports.clear();
    pointer.records.clear();
    wintab.pushes = 0;
    injector.batches.clear();
    return what;
  }

  // The default tilts differ in size, so a swap of the axes and a change of sign can both be seen
  // after a rotation.
  pi::ZPenPacket Sample(int32_t x, int32_t y, uint32_t p, int8_t tx = 10, int8_t ty = 20) {
    pi::ZPenPacket s;
    s.x = x;
    s.y = y;
    s.pressure = p;
    s.tiltX = tx;
    s.tiltY = ty;
    return s;
  }
  // The clock moves before the sample is handled, so advanceMs is the gap to the previous one. The
  // returned packet is the one the pipeline changed in place, which is how tests read the final
  // pressure and tilt.
  pi::ZPenPacket Run(int32_t x, int32_t y, uint32_t p, uint64_t advanceMs = 10) {
    clock->Advance(std::chrono::milliseconds(advanceMs));
    pi::ZPenPacket s = Sample(x, y, p);
    pipeline->HandlePenData(tablet, s);
    return s;
  }

  // The desktop as the pipeline and the back-ends see it: the fixture's answers and records.
  class Desktop final : public po::IPenDesktop {
   public:
    explicit Desktop(PenPipelineTest& t) : m_T(t) {}
    // Process 42 is also the default fgPid, so the window under the pen belongs to the foreground
    // application until a test changes fgPid.
    po::CursorWindow WindowUnderCursor(bool) override { return {0, 42}; }
    uint32_t ForegroundPid() override { return m_T.fgPid; }
    void ActivateWindow(const po::CursorWindow& w) override { m_T.activations.push_back(w.pid); }
    void ImagePath(const po::CursorWindow&, std::string& out) override { out = "/usr/bin/image"; }
    std::string ForegroundAppPath() override { return m_T.foreground; }
    bool IsShiftDown() override { return m_T.shift; }
    // Recorded, not slept: the test does not wait and the manual clock does not move.
    void Sleep(uint32_t ms) override { m_T.sleeps.push_back(ms); }
    // Any posted message counts as output to the companion.
    bool PostMessage(platform::WindowHandle, uint32_t, uint64_t, int64_t) override {
      ++m_T.companionPosts;
      return true;
    }
    void UiAppPath(std::string& out) override { out = m_T.uiApp; }
    bool IsWinInkDisabledApp(std::string_view title) override { return title == "noink"; }
    bool InjectReady() override { return m_T.injectReady; }
    bool PointerInjectionOn() override { return m_T.pointerOn; }
    bool VirtualHidConnected() override { return m_T.vhid; }
    platform::WindowHandle CompanionWnd() override { return m_T.companion ? 7 : 0; }
    uint32_t CompanionMessage() override { return 99; }
    int PenTool(std::string_view, std::string_view) override { return po::kToolBrush; }
    bool IsNeedSetCursorPosApp(const std::string&, bool) override { return m_T.needCursor; }
    bool IsShowPenData() override { return m_T.live; }
    void SendLiveAppPath(const std::string& p) override { m_T.livePaths.push_back(p); }
    void PressKeyCombo(uint8_t vk, uint16_t, int kind) override {
      // Kind 1 is written as "d" for down, 2 as "u" for up and the rest as "c", so "32d" reads as
      // Space going down.
      m_T.keys.push_back(std::to_string(vk) + (kind == 1 ? "d" : kind == 2 ? "u" : "c"));
    }
    void SendWheel(int32_t amount) override { m_T.wheels.push_back(amount); }
    void DoSoftKeyFunc(penhost::keys::IKeyTablet&, int index) override { m_T.softKeys.push_back(index); }

   private:
    PenPipelineTest& m_T;
  };

  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
  po::testing_output::RecordingInjector injector;
  FakeDigitizer digitizer;
  po::VMInterface vm{digitizer, false};
  FakePointer pointer;
  FakeWintab wintab;
  penhost::keys::ZMouseHoldBits holdBits;
  std::unique_ptr<po::ZPenOutput> output;
  std::unique_ptr<pp::ZPenPipeline> pipeline;
  FakePenTablet tablet;
  bool companion = false, injectReady = false, pointerOn = false, vhid = false, needCursor = false;
  bool shift = false, live = false;
  uint32_t fgPid = 42;
  int companionPosts = 0;
  std::string foreground = "/usr/bin/app", uiApp = "/opt/pensuite/penpanel";
  std::vector<uint32_t> activations, sleeps;
  std::vector<std::string> livePaths, keys;
  std::vector<int32_t> wheels;
  std::vector<int> softKeys;
  Desktop desktop{*this};
};

// Each row switches on more back-ends than the one expected, where it can, to pin down precedence.
// "NoInk.exe" reaches the fake desktop as the title "noink", which it lists as disabled, so the
// ready digitizer and pointer are passed over. The FireAlpaca rows show a title overruling the
// Wintab context that would otherwise win.
TEST_F(PenPipelineTest, OutputChoiceFollowsTheApplicationAndOptions) {
  struct Case {
    const char* name;
    const char* path;
    bool winInk, companion, ctx, vhid, injectReady, pointerOn;
    const char* backend;
  };
  const Case cases[] = {
      {"companion wins over everything", "/usr/bin/app", true, true, true, true, true, true, "companion"},
      {"Windows Ink disabled application", "/usr/bin/NoInk.exe", true, false, false, true, true, true, "mouse"},
      {"ink, ready and switched on: pointer", "/usr/bin/app", true, false, false, true, true, true, "pointer"},
      {"ink, virtual digitizer", "/usr/bin/app", true, false, false, true, false, false, "vhid"},
      {"ink, only ready: pointer", "/usr/bin/app", true, false, false, false, true, false, "pointer"},
      {"ink, nothing available: mouse", "/usr/bin/app", true, false, false, false, false, false, "mouse"},
      {"ink but a Wintab context: packets", "/usr/bin/app", true, false, true, true, true, true, "wintab"},
      {"FireAlpaca Steam with ink and digitizer", "C:\\Apps\\FireAlpacaSteam.exe", true, false, true, true, false,
       false, "vhid"},
      {"FireAlpaca Steam without ink", "/x/firealpacasteam", false, false, false, true, false, false, "mouse"},
      {"FireAlpaca with a context still takes the digitizer", "/x/FireAlpaca.exe", true, false, true, true, false,
       false, "vhid"},
      {"no ink, no context: mouse", "/usr/bin/app", false, false, false, true, true, true, "mouse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tablet.opt.winInkOn = c.winInk;
    companion = c.companion;
    wintab.hasCtx = c.ctx;
    wintab.path = c.path;
    vhid = c.vhid;
    injectReady = c.injectReady;
    pointerOn = c.pointerOn;
    // Pressure above 0 keeps the hover rule out of play although the position is the same in every
    // row.
    Run(500, 500, 100);
    EXPECT_EQ(Backend(), c.backend);
  }
}

// The second sample is the first that repeats a position, so idle time counts from there. At 1000
// ms the limit kHoverDropMs is reached but not exceeded and output continues; at 1001 ms the
// sample is dropped. One unit of movement is enough to start again.
TEST_F(PenPipelineTest, MotionlessHoverFlowsForOneSecondThenStops) {
  Run(100, 100, 0);
  EXPECT_EQ(Backend(), "mouse");
  Run(100, 100, 0, 10);  // idle from here
  EXPECT_EQ(Backend(), "mouse");
  Run(100, 100, 0, 1000);  // exactly 1000 ms: still flows
  EXPECT_EQ(Backend(), "mouse");
  Run(100, 100, 0, 1);
  EXPECT_EQ(Backend(), "none");
  Run(101, 100, 0, 1);  // moves again
  EXPECT_EQ(Backend(), "mouse");
}

// At speed 1 one tablet unit gives one output unit. With the origin at 100, x 200 gives 100 and x
// 600 gives 500. After a gap of kPenOutPauseMs, x 900 becomes the new origin and the output stays
// at 500; without the pause it would have gone to 800. This lets the pen be lifted and set down
// elsewhere without a jump.
TEST_F(PenPipelineTest, PauseOf500msRetakesTheRelativeOrigin) {
  tablet.opt.relativeOn = 1;
  tablet.opt.mouseSpeed = 1.0f;
  Run(100, 100, 0);
  EXPECT_EQ(tablet.st.relOutX, 0);  // the first sample takes the origin
  Run(200, 100, 0, 10);
  EXPECT_EQ(tablet.st.relOutX, 100);
  Run(600, 100, 0, 499);
  EXPECT_EQ(tablet.st.relOutX, 500);  // 499 ms: goes on from the origin
  Run(900, 100, 0, 500);
  EXPECT_EQ(tablet.st.relOutX, 500);  // 500 ms: the origin is taken again
}

// Every setting here would leave a trace if it were applied: the empty area would stop output, the
// quarter turn would make tiltX 20 and the factor would make the pressure 150.
TEST_F(PenPipelineTest, GameModeSkipsAreaRotationAndPressure) {
  tablet.opt.mouseModeOn = 1;
  tablet.rotate = 90;
  tablet.pressureFactor = 3;
  tablet.area = {0.5f, 0.5f, 0.5f, 0.5f};  // empty: would stop any mapped output
  const pi::ZPenPacket s = Run(100, 200, 50);
  EXPECT_EQ(Backend(), "relmouse");
  EXPECT_EQ(s.pressure, 50u);
  EXPECT_EQ(s.tiltX, 10);
}

// Both halves end at the mouse back-end, so the pressure is what tells the paths apart: the plain
// path keeps the raw 100 instead of the mapped 300, while pressureOn 0 leads to the full choice
// and a pressure of 0.
TEST_F(PenPipelineTest, PlainMouseOnlyWithPressureOn) {
  tablet.opt.funcOpt40On = 0;
  tablet.pressureFactor = 3;
  pi::ZPenPacket s = Run(500, 500, 100);
  EXPECT_EQ(Backend(), "mouse");
  EXPECT_EQ(s.pressure, 100u);  // raw: no mapping, no Wintab scaling
  tablet.opt.pressureOn = 0;
  s = Run(600, 500, 100);
  EXPECT_EQ(Backend(), "mouse");
  EXPECT_EQ(s.pressure, 0u);  // the full choice with pressure off
}

// The corner (0, 0) travels round the area with the angle, and the tilt turns along: at 90 degrees
// (10, 20) becomes (20, -10), at 270 it becomes (-20, 10). An angle that is not a quarter turn,
// such as 45, changes neither.
TEST_F(PenPipelineTest, RotationTurnsFractionsAndTilt) {
  struct Case {
    int angle;
    int32_t x, y;
    float fx, fy;
    int8_t tx, ty;
  };
  const Case cases[] = {{0, 0, 0, 0.0f, 0.0f, 10, 20},  {90, 0, 0, 1.0f, 0.0f, 20, -10},
                        {180, 0, 0, 1.0f, 1.0f, -10, -20}, {270, 0, 0, 0.0f, 1.0f, -20, 10},
                        {45, 250, 750, 0.25f, 0.75f, 10, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    tablet.rotate = c.angle;
    pi::ZPenPacket s = Sample(c.x, c.y, 0);
    // Starting at -1, outside the valid range, exposes a call that returns true without writing
    // the fractions.
    float fx = -1, fy = -1;
    ASSERT_TRUE(pipeline->MapPenToFraction(tablet, s, fx, fy));
    EXPECT_FLOAT_EQ(fx, c.fx);
    EXPECT_FLOAT_EQ(fy, c.fy);
    EXPECT_EQ(s.tiltX, c.tx);
    EXPECT_EQ(s.tiltY, c.ty);
  }
}

TEST_F(PenPipelineTest, AreaClampsAndTheSoftKeyStripIsCut) {
  tablet.area = {0.1f, 0.2f, 0.6f, 0.7f};
  // x is 0.05 of the width, left of the area's 0.1, and clamps to 0; y is 0.9, below its 0.7, and
  // clamps to 1.
  pi::ZPenPacket s = Sample(50, 900, 0);
  float fx, fy;
  ASSERT_TRUE(pipeline->MapPenToFraction(tablet, s, fx, fy));
  EXPECT_FLOAT_EQ(fx, 0.0f);
  EXPECT_FLOAT_EQ(fy, 1.0f);
  tablet.area = {};
  tablet.softKeys = true;
  // 50 of 200 takes away the top 0.25, and the remaining 0.75 is stretched to the full range. y
  // 100 lies inside the strip and clamps to 0; y 625 gives (0.625 - 0.25) / 0.75 = 0.5.
  tablet.cut = {true, 200, 50};  // the strip is the top quarter
  s = Sample(0, 100, 0);
  ASSERT_TRUE(pipeline->MapPenToFraction(tablet, s, fx, fy));
  EXPECT_FLOAT_EQ(fy, 0.0f);
  s = Sample(0, 625, 0);
  ASSERT_TRUE(pipeline->MapPenToFraction(tablet, s, fx, fy));
  EXPECT_FLOAT_EQ(fy, 0.5f);
}

// An area of no width and a device without an x limit both leave nothing to take a fraction of, so
// the sample must end before any back-end is called.
TEST_F(PenPipelineTest, EmptyAreaOrDeviceWithoutLimitsSendsNothing) {
  tablet.area = {0.5f, 0.0f, 0.5f, 1.0f};
  Run(500, 500, 100);
  EXPECT_EQ(Backend(), "none");
  tablet.area = {};
  tablet.dev.MaxX = 0;
  Run(500, 500, 100);
  EXPECT_EQ(Backend(), "none");
}

TEST_F(PenPipelineTest, PressureRulesPerApplication) {
  companion = true;  // the companion keeps the pressure as the pipeline leaves it
  struct Case {
    const char* name;
    const char* path;
    bool shift;
    uint32_t lastOut, raw, expected;
  };
  // Half pressure puts 0.5 into log(1 + 16p) / log(17), hence the 9; the result is about 0.775 of
  // the maximum, cut to 775.
  const uint32_t sketchHalf = static_cast<uint32_t>(1000.0f * std::log(9.0f) / std::log(17.0f));
  const Case cases[] = {
      {"plain mapping", "/usr/bin/app", false, 0, 300, 600},
      {"sketchbook curve of half pressure", "/opt/SketchBook Pro/SketchBookPro.exe", false, 0, 250, sketchHalf},
      {"sketchbook keeps 0", "/opt/sketchbook", false, 0, 0, 0},
      {"photoshop first contact with Shift", "/x/Photoshop.exe", true, 0, 3, 1000},
      {"photoshop with Shift at pressure 5", "/x/Photoshop.exe", true, 0, 2, 4},  // 4 is not above 5
      {"photoshop later sample of the stroke", "/x/Photoshop.exe", true, 700, 150, 300},
      {"photoshop without Shift", "/x/photoshop.exe", false, 0, 150, 300},
  };
  // With factor 2 the raw 250 reaches the curve as 500 of 1000. In the Shift rows raw 3 becomes 6,
  // above kShiftPressureMin, and jumps to full pressure, while raw 2 becomes 4 and stays. A
  // lastOut of 700 marks a stroke already under way, which the Shift rule leaves alone.
  tablet.pressureFactor = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wintab.path = c.path;
    shift = c.shift;
    tablet.lastOut = c.lastOut;
    // x depends on the raw pressure so that the row with pressure 0 does not repeat the position
    // before it.
    const pi::ZPenPacket s = Run(500 + static_cast<int32_t>(c.raw), 500, c.raw);
    EXPECT_EQ(s.pressure, c.expected);
    // The pressure sent must also be stored, since the next sample uses it to recognise a first
    // contact.
    EXPECT_EQ(tablet.lastOut, c.expected);
  }
}

// Each rule is switched off before the next is tried, so every expected value has a single cause.
// Without any of them raw 100 would come out as 200.
TEST_F(PenPipelineTest, HeldRightButtonPressureHoldAndOptionsShapePressure) {
  companion = true;
  tablet.pressureFactor = 2;
  holdBits.Set(penhost::keys::kHoldRight);
  EXPECT_EQ(Run(500, 500, 100).pressure, 0u);
  holdBits.Clear(penhost::keys::kHoldRight);
  tablet.keyTablet.state.m_bPrecise = true;
  tablet.keyTablet.state.m_nPreciseValue = 321;
  EXPECT_EQ(Run(510, 500, 100).pressure, 321u);
  EXPECT_EQ(Run(520, 500, 0).pressure, 0u);  // the hold applies only in contact
  tablet.keyTablet.state.m_bPrecise = false;
  tablet.opt.pressureZero = 1;
  EXPECT_EQ(Run(530, 500, 100).pressure, 0u);
  tablet.opt.pressureZero = 0;
  tablet.opt.tiltOn = 0;
  const pi::ZPenPacket s = Run(540, 500, 100);
  // Tilt that is switched off is reported as kTiltOff, 90, not as 0.
  EXPECT_EQ(s.tiltX, 90);
  EXPECT_EQ(s.tiltY, 90);
}

TEST_F(PenPipelineTest, TipDownOverBackgroundWintabWindowActivatesItOnce) {
  wintab.hasCtx = true;
  fgPid = 7;
  // A hover first, so that the next sample is a change from no contact to contact; the third
  // sample is still the same contact and must not activate again.
  Run(500, 500, 0);
  Run(510, 500, 100);
  Run(520, 500, 120);
  EXPECT_EQ(activations, std::vector<uint32_t>{42});
  EXPECT_EQ(sleeps, std::vector<uint32_t>{10});
  // Now the process under the pen is the foreground one, and the same hover and tip-down must
  // leave the list as it was.
  fgPid = 42;
  Run(530, 500, 0);
  Run(540, 500, 100);
  EXPECT_EQ(activations.size(), 1u);  // the foreground process itself
}

TEST_F(PenPipelineTest, SettingsApplicationStandsForTheApplicationItNamed) {
  live = true;
  companion = true;
  tablet.pressureFactor = 1;
  // The two spellings differ in case and separators but name the same program, so the path must be
  // compared without regard to either. The application chosen by command 40 then takes its place,
  // both in the live copy and in the pressure rule: 500 of 1000 goes through the sketchbook curve.
  wintab.path = "C:\\Pen Suite\\penpanel";
  uiApp = "c:/pen suite/PENPANEL";
  tablet.cmdApp = "/x/SketchBook.exe";
  const pi::ZPenPacket s = Run(500, 500, 500);
  EXPECT_EQ(livePaths, std::vector<std::string>{"/x/SketchBook.exe"});
  EXPECT_EQ(s.pressure, static_cast<uint32_t>(1000.0f * std::log(9.0f) / std::log(17.0f)));
  wintab.path.clear();  // unknown to the server: the image path
  Run(510, 500, 500);
  EXPECT_EQ(livePaths.back(), "/usr/bin/image");
}

TEST_F(PenPipelineTest, PointCaptureTakesTheSampleInstead) {
  tablet.capture = true;
  tablet.calibrateDx = 5;
  Run(100, 200, 30);
  EXPECT_EQ(Backend(), "none");
  ASSERT_EQ(tablet.points.size(), 1u);
  EXPECT_TRUE(tablet.points[0].tip);
  // Calibration would have made this 105.
  EXPECT_EQ(tablet.points[0].x, 100);  // before calibration
}

// The hover over the key does nothing, the tip-down runs it, and the next sample of the same touch
// is swallowed without running it again. The last sample leaves the strip with the pen still down
// and goes to normal output.
TEST_F(PenPipelineTest, SoftKeyStripRunsTheKeyOncePerTouch) {
  tablet.softKeys = true;
  tablet.softKeyAt = 2;
  tablet.softKeyBottom = 100;
  Run(500, 50, 0);
  Run(500, 50, 200);
  Run(510, 50, 220);
  EXPECT_EQ(softKeys, std::vector<int>{2});
  EXPECT_EQ(Backend(), "none");
  Run(500, 500, 200);  // below the strip: mapped as usual
  EXPECT_EQ(Backend(), "mouse");
}

TEST_F(PenPipelineTest, PanModeDragsSpaceInPaintersAndScrollsElsewhere) {
  tablet.keyTablet.state.m_bPanMode = true;
  tablet.keyTablet.state.m_nScrollSpeed = 2;
  foreground = "C:\\Program Files\\Corel Painter 2023.exe";
  // Pan mode acts on the tip-down, so each part of this test begins from a sample without
  // pressure.
  Run(500, 500, 0);
  Run(500, 500, 100);  // tip-down: Space goes down and the sample goes on
  EXPECT_EQ(Backend(), "mouse");
  Run(500, 600, 100);
  // Space is pressed once for the whole drag, not for each sample.
  EXPECT_EQ(keys, std::vector<std::string>{"32d"});
  Run(500, 600, 0);  // lift
  EXPECT_EQ(keys, (std::vector<std::string>{"32d", "32u"}));

  foreground = "/usr/bin/editor";
  Run(500, 600, 100);  // tip-down outside a painter goes on as usual
  EXPECT_EQ(Backend(), "mouse");
  Run(500, 500, 100);  // up on the tablet: content follows the pen
  Run(700, 500, 100);  // right
  Run(700, 500, 100);  // no movement
  // Steps of 100 and 200 units both scroll by 20, which is speed 2 times kPanWheelFactor: the
  // direction sets the sign and the distance plays no part. The repeated position adds no entry.
  EXPECT_EQ(wheels, (std::vector<int32_t>{-20, -20}));
  EXPECT_EQ(Backend(), "none");

  // Pan mode ends while Space is held: the next sample lets it go.
  foreground = "/x/krita";
  Run(700, 500, 0);
  Run(700, 500, 100);
  tablet.keyTablet.state.m_bPanMode = false;
  // The pen is still down here, so the release comes from the mode being off and not from a lift;
  // otherwise Space would stay pressed in the application.
  Run(710, 500, 100);
  EXPECT_EQ(keys.back(), "32u");
  EXPECT_FALSE(pipeline->IsSpaceHeld());
}

// ReleaseSpace clears the held flag as well as sending the key up. If the flag stayed set, the
// sample after pan mode ends would send a second "32u".
TEST_F(PenPipelineTest, SpaceReleasedFromOutsideGoesUpOnce) {
  tablet.keyTablet.state.m_bPanMode = true;
  foreground = "/x/krita";
  Run(500, 500, 0);
  Run(500, 500, 100);
  ASSERT_TRUE(pipeline->IsSpaceHeld());
  pipeline->ReleaseSpace();  // the tablet stops while Space is down
  EXPECT_FALSE(pipeline->IsSpaceHeld());
  tablet.keyTablet.state.m_bPanMode = false;
  Run(510, 500, 100);
  EXPECT_EQ(keys, (std::vector<std::string>{"32d", "32u"}));
}

TEST(PaintAppTitleTest, NamesAreMatchedLowerCasedWithoutSpaces) {
  struct Case {
    const char* path;
    bool paint;
  };
  const Case cases[] = {{"C:\\Apps\\CLIP STUDIO PAINT\\CLIPStudioPaint.exe", true},
                        {"/usr/bin/krita", true},
                        {"/x/MediBangPaintPro.exe", true},
                        {"/x/sai2.exe", true},
                        {"/usr/bin/gedit", false}};
  for (const Case& c : cases) {
    std::string title;
    pp::LowerFileTitle(c.path, title);
    // IsPaintAppTitle expects a title without spaces and LowerFileTitle keeps them, so the caller
    // has to remove them in between.
    title.erase(std::remove(title.begin(), title.end(), ' '), title.end());
    EXPECT_EQ(pp::IsPaintAppTitle(title), c.paint) << c.path;
  }
}

}  // namespace
