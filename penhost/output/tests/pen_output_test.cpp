/*
 * Drives each ZPenOutput back-end with hand-made samples and compares what reaches the fakes
 * behind its seams: mouse batches, digitizer reports, pointer records, Wintab samples and posted
 * messages. The fixture owns the fakes and one tablet whose state carries over between calls, so a
 * sequence of pressures plays a stroke and the expected flags depend on the order of the samples.
 * VMInterface and the wheel JSON are tested without the fixture. Time is manual, so a back-end
 * that sleeps needs a second thread to move the clock.
 */
#include "penhost/output/pen_output.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "penhost/output/tests/quiet_pen_desktop.h"
#include "penhost/output/tests/recording_injector.h"
#include "penhost/output/vm_interface.h"
#include "platform/inject/pointer_injector.h"
#include "platform/core/clock.h"

namespace penhost::output {
namespace {

using testing_output::RecordingInjector;

// Records a report before it looks at the open state, so a write that fails is still listed. It
// also checks the timeout of each write.
class FakeDigitizer final : public platform::IVirtualDigitizer {
 public:
  bool Open() override { return open = present; }
  bool IsOpen() const override { return open; }
  void Close() override { open = false; }
  WriteResult Write(const platform::VmReport& r, uint32_t timeoutMs) override {
    reports.push_back(r);
    EXPECT_EQ(timeoutMs, kVmWriteTimeoutMs);
    return open ? WriteResult::Ok : WriteResult::Failed;
  }
  bool present = true, open = false;
  std::vector<platform::VmReport> reports;
};

class FakePointer final : public platform::IPointerInjector {
 public:
  bool Init() override { return true; }
  void Inject(const platform::PenPointerRecord& r) override { records.push_back(r); }
  std::vector<platform::PenPointerRecord> records;
};

// Ignores the process id: one path and one context serve every caller. PushPacket notes the sample
// before it answers, so an empty samples list proves that no push was tried, not just that it was
// refused.
class FakeWintab final : public IWintabOut {
 public:
  bool GetProcessPath(uint32_t, std::string& p) override {
    p = path;
    return true;
  }
  bool GetTopContext(uint32_t, TopContext& out) override {
    out = ctx;
    return hasCtx;
  }
  bool PushPacket(uint32_t, const ZWintabOutSample& s, uint32_t& options) override {
    samples.push_back(s);
    options = ctx.lcOptions;
    return hasCtx;
  }
  void PostCtxOverlap(uint32_t, bool onTop) override { overlaps.push_back(onTop); }
  std::string path = "C:/Apps/Painter.exe";
  bool hasCtx = true;
  TopContext ctx;
  std::vector<ZWintabOutSample> samples;
  std::vector<bool> overlaps;
};

class PenOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallClock(m_Clock);
    m_Tablet.MaxX = 1000;
    m_Tablet.MaxY = 1000;
    m_Tablet.MaxP = 8191;
    // rectA and rectB are in the 0..65535 units of absolute mouse input; rectC and the monitor
    // rectangles are in pixels.
    m_Tablet.rects.rectA = {0, 0, 65535, 65535};
    m_Tablet.rects.rectB = {0, 0, 65535, 65535};
    m_Tablet.rects.rectC = {0, 0, 1920, 1080};
    m_Tablet.rects.monitorDesktop = {0, 0, 1920, 1080};
    m_Tablet.rects.displayScreen = {0, 0, 1920, 1080};
    m_Tablet.rects.primaryMonitorRect = {0, 0, 1920, 1080};
    m_Digitizer.Open();
  }
  void TearDown() override { platform::InstallClock(std::make_shared<platform::SystemClock>()); }

  // The desktop as the back-ends see it: the fixture's pen tools, image path and companion.
  class Desktop final : public testing_output::QuietPenDesktop {
   public:
    explicit Desktop(PenOutputTest& t) : m_T(t) {}
    // Looks the path up exactly as handed in, case included, and takes a path that is not listed
    // as the brush. The model argument is ignored.
    int PenTool(std::string_view path, std::string_view) override {
      auto it = m_T.m_Tools.find(std::string(path));
      return it == m_T.m_Tools.end() ? kToolBrush : it->second;
    }
    void ImagePath(const CursorWindow&, std::string& out) override { out = m_T.m_ImagePath; }
    platform::WindowHandle CompanionWnd() override { return 77; }
    uint32_t CompanionMessage() override { return 0xC123; }
    bool PostMessage(platform::WindowHandle w, uint32_t m, uint64_t wp, int64_t lp) override {
      m_T.m_Posts.push_back({w, m, wp, lp});
      return true;
    }

   private:
    PenOutputTest& m_T;
  };

  ZOutputSeams Seams() { return ZOutputSeams{m_Inj, m_Vm, m_Pointer, m_Desktop, &m_Wintab}; }
  std::vector<uint32_t> MouseFlags() const {
    std::vector<uint32_t> out;
    for (const auto& b : m_Inj.batches)
      for (const auto& in : b) out.push_back(in.mi.flags);
    return out;
  }
  input::ZPenPacket Sample(uint32_t p, int32_t x = 500, int32_t y = 500) {
    input::ZPenPacket s;
    s.pressure = p;
    s.x = x;
    s.y = y;
    s.tiltX = 10;
    // The tilts differ in size and sign, so swapped axes or a lost sign would show.
    s.tiltY = -20;
    return s;
  }

  std::shared_ptr<platform::ManualClock> m_Clock = std::make_shared<platform::ManualClock>();
  RecordingInjector m_Inj;
  FakeDigitizer m_Digitizer;
  // Declared after m_Digitizer, which it is built on; false leaves 16K pressures unconverted.
  VMInterface m_Vm{m_Digitizer, false};
  FakePointer m_Pointer;
  FakeWintab m_Wintab;
  std::map<std::string, int> m_Tools;
  std::string m_ImagePath = "/apps/painter.exe";
  struct Post {
    platform::WindowHandle w;
    uint32_t m;
    uint64_t wp;
    int64_t lp;
  };
  std::vector<Post> m_Posts;
  ZOutputTablet m_Tablet;
  // Holds a reference to the fixture and reads its fields at each call, so a test may change
  // m_Tools or m_ImagePath after the output object is built.
  Desktop m_Desktop{*this};
};

TEST(VMInterfaceTest, ReportBytesAndThe16KRules) {
  FakeDigitizer dev;
  dev.Open();
  VMInterface plain(dev, false), to8K(dev, true);
  const platform::VmReport r = plain.BuildPenReport(0x03, 0x1234, 0x7FFF, 0x0ABC, 45, -30, false);
  platform::VmReport want{};
  // Two-byte values go low byte first: 0x1234 becomes 34 12. The second tilt, -30, is expected as
  // 30. The bytes after these stay zero in `want`, so the comparison covers the rest of the report
  // too.
  const uint8_t head[] = {0x40, 10, 5, 0x03, 0x34, 0x12, 0xFF, 0x7F, 0xBC, 0x0A, 45, 30};
  std::copy(std::begin(head), std::end(head), want.begin());
  EXPECT_EQ(r, want);
  struct Case {
    VMInterface* vm;
    bool over8K;
    uint16_t p;
    uint8_t id;
    uint16_t wantP;
  } cases[] = {
      {&plain, true, 16383, 8, 16383},  // 16K device, no conversion: id 8, raw pressure
      {&to8K, true, 16383, 5, 8191},    // "16KTo8K": id 5, x 8191 / 16383
      {&to8K, true, 8000, 5, 3999},
      {&to8K, false, 8191, 5, 8191},  // the flag alone changes nothing
  };
  // The conversion truncates: 8000 x 8191 / 16383 is 3999.76 and gives 3999.
  for (const Case& c : cases) {
    const auto rep = c.vm->BuildPenReport(0xF3, 0, 0, c.p, 0, 0, c.over8K);
    EXPECT_EQ(rep[2], c.id);
    EXPECT_EQ(rep[8] | (rep[9] << 8), c.wantP);
    EXPECT_EQ(rep[3], 0xF3);
  }
  EXPECT_TRUE(plain.SendPenReport(0, 0, 0, 0, 0, 0, false));
  dev.Close();
  EXPECT_FALSE(plain.SendPenReport(0, 0, 0, 0, 0, 0, false));  // a closed device fails at once
}

TEST_F(PenOutputTest, AbsoluteMouseFlagsFollowThePressureEdges) {
  ZPenOutput out(Seams());
  // Hover, tip-down, drag, lift, hover. 0xC000 is absolute plus virtual desktop; the low bits are
  // move (1), left down (2) and left up (4), and an edge carries its button bit in place of the
  // move bit. The test never sets the previous pressure, so the output has to carry it from sample
  // to sample.
  for (uint32_t p : {0u, 100u, 200u, 0u, 0u}) {
    auto s = Sample(p);
    out.SendAbsMouse(m_Tablet, s, 0.5f, 0.25f);
  }
  EXPECT_EQ(MouseFlags(), (std::vector<uint32_t>{0xC001, 0xC002, 0xC001, 0xC004, 0xC001}));
  const platform::MouseInput& down = m_Inj.batches[1][0].mi;
  EXPECT_EQ(down.dx, 32768);  // rounded: 65535 x 0.5 + 0.5
  // 65535 x 0.25 + 0.5 is 16384.25, cut to 16384.
  EXPECT_EQ(down.dy, 16384);
  EXPECT_EQ(down.extraInfo, 100u);
  m_Inj.batches.clear();
  m_Inj.swapped = true;
  for (uint32_t p : {5u, 0u}) {
    auto s = Sample(p);
    out.SendAbsMouse(m_Tablet, s, 0.5f, 0.5f);
  }
  // With the buttons swapped the tip sends right down (8) and right up (0x10). The stroke before
  // ended at pressure 0, so 5 counts as a new touch.
  EXPECT_EQ(MouseFlags(), (std::vector<uint32_t>{0xC008, 0xC010}));
}

TEST_F(PenOutputTest, RelativeMouseMovesByTheScaledDifference) {
  ZPenOutput out(Seams());
  m_Tablet.relOriginX = 100;
  m_Tablet.relOriginY = 100;
  auto s = Sample(0, 200, 50);
  out.SendRelMouse(m_Tablet, s);
  auto t = Sample(9, 200, 50);
  out.SendRelMouse(m_Tablet, t);
  ASSERT_EQ(m_Inj.batches.size(), 2u);
  EXPECT_EQ(m_Inj.batches[0][0].mi.flags, 0x4001u);
  EXPECT_EQ(m_Inj.batches[0][0].mi.dx, 192);  // 1920 x 200 / 1000 - 1920 x 100 / 1000
  // 1080 x 50 / 1000 - 1080 x 100 / 1000 = 54 - 108.
  EXPECT_EQ(m_Inj.batches[0][0].mi.dy, -54);
  EXPECT_EQ(m_Inj.batches[1][0].mi.flags, 0x4002u);
  // Same position as the sample before: 0 shows that the first call moved the relative origin to
  // its own sample.
  EXPECT_EQ(m_Inj.batches[1][0].mi.dx, 0);
  m_Tablet.MaxX = 0;  // no area: nothing rather than a division by zero
  out.SendRelMouse(m_Tablet, s);
  EXPECT_EQ(m_Inj.batches.size(), 2u);
}

TEST_F(PenOutputTest, MoveCursorToSkipsTheSamePosition) {
  ZPenOutput out(Seams());
  out.MoveCursorTo(m_Tablet, Sample(7), 0.0f, 0.0f);  // (0, 0) is where it starts
  out.MoveCursorTo(m_Tablet, Sample(7), 0.5f, 0.5f);
  out.MoveCursorTo(m_Tablet, Sample(8), 0.5f, 0.5f);
  // Three calls, one input: the first matches the starting position, and the third repeats the
  // second's position, so its new pressure alone sends nothing.
  ASSERT_EQ(m_Inj.batches.size(), 1u);
  // A plain move although the pressure is 7: this path presses no button.
  EXPECT_EQ(m_Inj.batches[0][0].mi.flags, 0xC001u);
  EXPECT_EQ(m_Inj.batches[0][0].mi.dx, 32767);  // truncated
  EXPECT_EQ(m_Inj.batches[0][0].mi.extraInfo, 7u);
}

TEST_F(PenOutputTest, WintabPressureScalesTo8192AndNeverLosesAContact) {
  ZPenOutput out(Seams());
  struct Case {
    uint32_t maxP, raw, want;
  } cases[] = {{8191, 1, 1}, {16383, 16383, 8192}, {8191, 8191, 8192}, {2047, 1000, 4001}, {8191, 0, 0}};
  for (const Case& c : cases) {
    m_Tablet.MaxP = c.maxP;
    // A new sample for each case, because the call writes the scaled pressure back into it.
    auto s = Sample(c.raw);
    out.SendWintabAndMouse(m_Tablet, s, 0.5f, 0.5f, 42);
    EXPECT_EQ(s.pressure, c.want) << c.maxP << " " << c.raw;
    EXPECT_EQ(m_Wintab.samples.back().pressure, c.want);
    EXPECT_EQ(m_Tablet.lastOutPressure, c.want);
  }
}

TEST_F(PenOutputTest, WintabSampleAndMouseEcho) {
  ZPenOutput out(Seams());
  m_Wintab.ctx.lcOptions = 0;
  auto s = Sample(4096);
  out.SendWintabAndMouse(m_Tablet, s, 0.5f, 0.25f, 42);
  ASSERT_EQ(m_Wintab.samples.size(), 1u);
  const ZWintabOutSample& w = m_Wintab.samples[0];
  EXPECT_EQ(w.x, 32768);
  // Wintab's y axis points up, so the mapped 16384 is taken from 65535.
  EXPECT_EQ(w.y, 65535 - 16384);
  EXPECT_EQ(w.inExtX, 65535);
  EXPECT_EQ(w.cursor, uint32_t(kToolBrush));
  EXPECT_EQ(w.input.flags, 0xC002u);
  EXPECT_EQ(w.tiltY, -20);
  EXPECT_TRUE(m_Inj.batches.empty());  // no CXO_SYSTEM/CXO_PEN: no mouse
  // The options that PushPacket returns decide whether the mouse follows the packet.
  m_Wintab.ctx.lcOptions = CXO_PEN;
  out.SendWintabAndMouse(m_Tablet, s, 0.5f, 0.25f, 42);
  // A move and not a tip-down: the first call already used up the edge, even though it sent no
  // mouse input.
  EXPECT_EQ(MouseFlags(), (std::vector<uint32_t>{0xC001}));
}

TEST_F(PenOutputTest, OsuAndProcessesWithoutContextGetOnlyMouse) {
  ZPenOutput out(Seams());
  // Has a context, yet must get no packet; the capitals check that the name is matched without
  // regard to case.
  m_Wintab.path = "D:/Games/osu!/OSU!.exe";
  auto s = Sample(100);
  out.SendWintabAndMouse(m_Tablet, s, 0.5f, 0.5f, 42);
  m_Wintab.path = "C:/x.exe";
  m_Wintab.hasCtx = false;
  out.SendWintabAndMouse(m_Tablet, s, 0.5f, 0.5f, 42);
  EXPECT_TRUE(m_Wintab.samples.empty());
  // The pen stays down over both calls, so the second one is a move.
  EXPECT_EQ(MouseFlags(), (std::vector<uint32_t>{0xC002, 0xC001}));
}

TEST_F(PenOutputTest, WintabClassCorrections) {
  ZPenOutput out(Seams());
  // The primary monitor starts 1920 pixels into a desktop 3840 wide, which is half of it; hence
  // the shift of 32768 in the second row.
  m_Tablet.rects.monitorDesktop = {-1920, 0, 1920, 1080};
  m_Tablet.rects.primaryMonitorRect = {0, 0, 1920, 1080};
  m_Tablet.rects.rectB = {32768, 0, 65535, 65535};
  // At 0.5 rectangle B gives x = 32768 + 32767 / 2, rounded to 49152, and y = 32768 before the
  // flip. In the third row the 1.5 scales the distance from the corner: 32768 + 16384 x 1.5 =
  // 57344, and y is 32768 x 1.5 = 49152.
  struct Case {
    int appClass;
    float mapped, primary, dpi;
    int32_t sysOrgX;
    int32_t wantX, wantY;
  } cases[] = {
      {0, 1, 1, 1, 0, 49152, 65535 - 32768},
      {1, 1, 1, 1, 0, 49152 + 32768, 65535 - 32768},  // left monitor: shifted by the primary's offset
      {2, 1.5f, 1, 1, 0, 57344, 65535 - 49152},      // scaled about rectangle B's corner
      {2, 1, 1, 1, 5, 49152, 65535 - 32768},         // unscaled, positive origin: x x f
      {4, 1, 1, 1, 0, 49152, 65535 - 32768},         // PS at f = 1 takes the scaled form
      {3, 1, 1, 1.5f, 0, 8191 + 43690, 65535 - (16383 + 21845)},
  };
  for (const Case& c : cases) {
    m_Wintab.ctx.appClass = c.appClass;
    m_Wintab.ctx.lcSysOrgX = c.sysOrgX;
    m_Tablet.rects.scales[input::kScaleMappedDisplay] = c.mapped;
    m_Tablet.rects.scales[input::kScalePrimaryDisplay] = c.primary;
    m_Tablet.rects.scales[input::kScalePrimaryDpi] = c.dpi;
    auto s = Sample(100);
    out.SendWintabAndMouse(m_Tablet, s, 0.5f, 0.5f, 42);
    EXPECT_EQ(m_Wintab.samples.back().x, c.wantX) << "class " << c.appClass;
    EXPECT_EQ(m_Wintab.samples.back().y, c.wantY) << "class " << c.appClass;
  }
  // Unscaled (f = 0.5) with a negative x origin: also shifted by how far the
  // mouse rectangle lies from the primary monitor; the primary is asked for then only.
  int asked = 0;
  // The mouse rectangle covers the left half and the primary monitor the right, so their left
  // edges lie 32768 apart while their tops agree.
  m_Tablet.absMouseRect = {0, 0, 32767, 65535};
  m_Tablet.primaryMonitorAbs = [&asked] {
    ++asked;
    return input::ZRect{32768, 0, 65535, 65535};
  };
  m_Wintab.ctx.appClass = 2;
  m_Wintab.ctx.lcSysOrgX = 5;
  m_Tablet.rects.scales[input::kScaleMappedDisplay] = 1;
  m_Tablet.rects.scales[input::kScalePrimaryDisplay] = 2;
  auto s = Sample(100);
  out.SendWintabAndMouse(m_Tablet, s, 0.5f, 0.5f, 42);
  // A positive origin must not ask for the primary monitor, since the real call costs two monitor
  // enumerations.
  EXPECT_EQ(asked, 0);
  m_Wintab.ctx.lcSysOrgX = -1920;
  out.SendWintabAndMouse(m_Tablet, s, 0.5f, 0.5f, 42);
  EXPECT_EQ(asked, 1);
  // The offset within rectangle B is halved (8192), its corner added (32768), then half the gap
  // between the two left edges (16384): 57344 in all. y has no such gap, so it is just halved.
  EXPECT_EQ(m_Wintab.samples.back().x, (49152 - 32768) / 2 + 32768 + 32768 / 2);
  EXPECT_EQ(m_Wintab.samples.back().y, 65535 - 32768 / 2);
}

TEST_F(PenOutputTest, WintabToolChangeWaitsAndPhotoshopCs6IsToldOnTop) {
  ZPenOutput out(Seams());
  m_Wintab.path = "C:/Adobe/Photoshop CS6/Photoshop.exe";
  // Stored under the mixed-case path, so the tool is found when the look-up gets the path as it is
  // and not a lower-cased copy.
  m_Tools[m_Wintab.path] = kToolEraser;
  const uint64_t t0 = m_Clock->TickMs();
  // The sleep on the manual clock lasts until another thread moves the time. Advancing must wait
  // for a sleeper: done earlier, the 200 ms would pass before the sleep began and the sender would
  // stay blocked.
  std::thread advancer([this] {
    while (m_Clock->Sleepers() == 0) std::this_thread::yield();
    m_Clock->Advance(std::chrono::milliseconds(kToolChangeSleepMs));
  });
  for (uint32_t p : {100u, 100u, 100u, 100u, 0u}) {
    auto s = Sample(p);
    out.SendWintabAndMouse(m_Tablet, s, 0.5f, 0.5f, 42);
  }
  advancer.join();
  EXPECT_EQ(m_Clock->TickMs() - t0, kToolChangeSleepMs);  // only the first sample changed the tool
  EXPECT_EQ(m_Wintab.samples[0].cursor, uint32_t(kToolEraser));
  // The fourth sample, still down, must not repeat the notice.
  EXPECT_EQ(m_Wintab.overlaps, (std::vector<bool>{true, false}));  // on top at the third sample, obscured at the lift
}

TEST_F(PenOutputTest, VirtualHidPenStatusAndPosition) {
  ZPenOutput out(Seams());
  auto s = Sample(300);
  out.SendVirtualHidPen(m_Tablet, s, 1.0f, 0.5f, 42);
  // Changed between two calls on the same output: the tool is looked up for each sample, not kept
  // from the first.
  m_Tools[m_ImagePath] = kToolEraser;
  out.SendVirtualHidPen(m_Tablet, s, 0.0f, 0.0f, 42);
  auto hover = Sample(0);
  out.SendVirtualHidPen(m_Tablet, hover, 0.0f, 0.0f, 42);
  m_Tablet.MaxP = 16383;
  out.SendVirtualHidPen(m_Tablet, s, 0.0f, 0.0f, 42);
  ASSERT_EQ(m_Digitizer.reports.size(), 4u);
  const auto& r = m_Digitizer.reports[0];
  EXPECT_EQ(r[3], 0x03);
  EXPECT_EQ(r[4] | (r[5] << 8), 32767);
  // 32767 x 0.5 is 16383.5, truncated.
  EXPECT_EQ(r[6] | (r[7] << 8), 16383);
  EXPECT_EQ(r[8] | (r[9] << 8), 300);
  EXPECT_EQ(r[10], 10);
  EXPECT_EQ(r[11], 20);
  EXPECT_EQ(m_Digitizer.reports[1][3], 0xF3);
  // Hover with the eraser: the status differs from contact (0xF3) with pressure 0 alone as the
  // cause.
  EXPECT_EQ(m_Digitizer.reports[2][3], 0xE2);
  // A MaxP of 16383 selects report id 8, where 8191 gave 5.
  EXPECT_EQ(m_Digitizer.reports[3][2], 8);
}

TEST_F(PenOutputTest, PointerFlagsAndTheFramingOfAToolChange) {
  ZPenOutput out(Seams());
  m_Tablet.rects.monitorDesktop = {-1920, 0, 1920, 1080};
  m_Tablet.rects.rectC = {0, 0, 1920, 1080};
  for (uint32_t p : {0u, 4095u, 8191u, 0u}) {
    auto s = Sample(p);
    out.InjectPenPointer(m_Tablet, s, 0.5f, 0.5f, 42);
  }
  ASSERT_EQ(m_Pointer.records.size(), 4u);
  // The flags are in range (2), in contact (4), down (0x10000), update (0x20000) and up (0x40000).
  // The touch carries down and update together; the lift keeps in range but drops contact.
  EXPECT_EQ(m_Pointer.records[0].pointerFlags, 0x20002u);
  EXPECT_EQ(m_Pointer.records[1].pointerFlags, 0x30006u);
  // 4095 x 1024 / 8191 is 511.94, truncated.
  EXPECT_EQ(m_Pointer.records[1].pressure, 511u);
  EXPECT_EQ(m_Pointer.records[2].pointerFlags, 0x20006u);
  EXPECT_EQ(m_Pointer.records[2].pressure, 1024u);
  EXPECT_EQ(m_Pointer.records[3].pointerFlags, 0x40002u);
  // The middle of rectC is 960; 1920 is added because the desktop begins at -1920 and the record
  // counts from its left edge.
  EXPECT_EQ(m_Pointer.records[1].x, 1920 + 960);
  // Pressure, tilt X and tilt Y are marked valid; rotation (2) is not.
  EXPECT_EQ(m_Pointer.records[1].penMask, 0xDu);
  EXPECT_EQ(m_Inj.cursorX, 2880);
  EXPECT_EQ(m_Inj.cursorSets, 4);

  m_Pointer.records.clear();
  // The last sample was a lift with the brush, so the next one is both a new touch and a tool
  // change.
  m_Tools[m_ImagePath] = kToolEraser;
  auto s = Sample(100);
  out.InjectPenPointer(m_Tablet, s, 0.5f, 0.5f, 42);
  ASSERT_EQ(m_Pointer.records.size(), 3u);  // empty, the record, empty
  EXPECT_EQ(m_Pointer.records[0].pointerFlags, 0u);
  EXPECT_EQ(m_Pointer.records[0].pressure, 0u);
  EXPECT_EQ(m_Pointer.records[1].pointerFlags, 0x20006u);  // no down transition for the eraser
  // 2 is the inverted pen flag.
  EXPECT_EQ(m_Pointer.records[1].penFlags, 0x2u);
  EXPECT_EQ(m_Pointer.records[2].pointerFlags, 0u);
  EXPECT_EQ(m_Pointer.records[1].performanceCount % kPerfCountStep, 0);
}

TEST_F(PenOutputTest, CompanionGetsItsMessageUnlessThePenIsOverIt) {
  ZPenOutput out(Seams());
  auto s = Sample(250);
  out.SendCompanionPenEvent(m_Tablet, s, 0.5f, 0.25f, 42);
  ASSERT_EQ(m_Posts.size(), 1u);
  EXPECT_EQ(m_Posts[0].w, 77u);
  EXPECT_EQ(m_Posts[0].m, 0xC123u);
  // x in the upper part and y in the low 16 bits, both rounded; the raw pressure travels as
  // lParam.
  EXPECT_EQ(m_Posts[0].wp, (uint64_t{32768} << 16) | 16384);
  EXPECT_EQ(m_Posts[0].lp, 250);
  m_ImagePath = "C:/Program Files/Pivra/Pivra.exe";
  out.SendCompanionPenEvent(m_Tablet, s, 0.5f, 0.25f, 42);
  // Still one post: the second call, with the pen over the companion's own window, added none.
  EXPECT_EQ(m_Posts.size(), 1u);
  // Covers both calls together: one plain move, then one tip-down.
  EXPECT_EQ(MouseFlags(), (std::vector<uint32_t>{0xC001, 0xC002}));
}

TEST(WheelDataTest, CompactJson) {
  // The initialiser runs X, Y, KeyMap, Rotate, MaxX, MaxY, while the text has its keys in
  // alphabetical order and no spaces. KeyMap and Rotate are bytes and must print as numbers, not
  // as characters.
  EXPECT_EQ(WheelDataJson({10, -2, 255, 3, 100, 200}),
            R"({"cmd":"WheelData","param":{"KeyMap":255,"MaxX":100,"MaxY":200,"Rotate":3,"X":10,"Y":-2}})");
  EXPECT_FALSE(SendWheelData(0, {}));
}

}  // namespace
}  // namespace penhost::output
