// The report decoder: pen reports to samples, the pen-button and pen-key
// rules, the pen id, bad reports, and the hand-off of key-side reports.

#include "penhost/input/report_decoder.h"

#include "penhost/input/input_report.h"
#include "penhost/input/key_report_handler.h"
#include "protocol/tablet_report.h"
#include "platform/core/clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pi = penhost::input;
namespace pr = protocol::report;
namespace ps = penhost::settings;

namespace {

using Report = std::vector<uint8_t>;

// A 14-byte pen report: X and Y 24-bit, pressure, tilts, pen id.
Report Pen(uint8_t kind, uint32_t x, uint32_t y, uint16_t p = 0, int8_t tx = 0, int8_t ty = 0,
           uint8_t penId = 0) {
  // The low 16 bits of X and Y sit in bytes 2 to 5, low byte first, and their top bytes in 8 and
  // 9, after the pressure. X = 0x123456 puts 0x56, 0x34 and 0x12 into bytes 2, 3 and 8. The pen id
  // is byte 12, so a report cut to 12 bytes still has both tilts but no id.
  return {pr::kReportId, kind, uint8_t(x), uint8_t(x >> 8), uint8_t(y), uint8_t(y >> 8),
          uint8_t(p), uint8_t(p >> 8), uint8_t(x >> 16), uint8_t(y >> 16), uint8_t(tx), uint8_t(ty),
          penId, 0};
}

Report Key(uint8_t kind, uint32_t mask = 0) {
  // A full-size USB report of zeros, so the fields that a test does not set read as 0.
  Report r(pr::kUsbReportSize, 0);
  r[0] = pr::kReportId;
  r[1] = kind;
  // The mask is written low byte first: 0x30 becomes 30 00 00 00.
  for (int i = 0; i < 4; ++i) r[pr::kKeyMask + i] = uint8_t(mask >> (8 * i));
  return r;
}

ps::ZKeyFunc Func(uint32_t ekFunc, int32_t mouse = 0, int32_t tool = 0) {
  ps::ZKeyFunc f;
  f.EKFunc = ekFunc;
  f.MouseKeyFun = mouse;
  f.ToolFun = tool;
  return f;
}

// Records every call as a line and plays the key-function executor's part:
// DoKeyFunc copies a pen function into the held slot.
class Recorder : public pi::IPenReportHost, public pi::IKeyReportHandler {
 public:
  // Null until DecodeTest::Make points it at the current decoder's state. DoKeyFunc writes through
  // it for pen functions, so it has to be renewed with each decoder.
  pi::ZPenDecodeState* state = nullptr;
  std::vector<std::string> calls;
  std::vector<pi::ZPenPacket> samples;
  ps::ZKeyFunc penKeyFunc;  // what HasPenKeyFunc finds
  bool hasPenKeyFunc = false;
  ps::ZKeyFunc barrelFunc = Func(0x1);  // what DoPenKeyDown presses

  void SendTrace(std::string_view t) override { calls.push_back("trace " + std::string(t)); }
  void OnPenIdChanged(int id) override { calls.push_back("penid " + std::to_string(id)); }
  void DoKeyFunc(const ps::ZKeyFunc& f, int kind, bool pen) override {
    // The decoder later releases what it finds in this slot. Without the copy there would be
    // nothing to release when the button goes up.
    if (pen) state->m_PenKeyFunc = f;
    calls.push_back("key " + std::to_string(f.EKFunc) + " kind " + std::to_string(kind));
  }
  void DoPenKeyDown(int penId, int button) override {
    calls.push_back("pendown " + std::to_string(penId) + " " + std::to_string(button));
    // Runs the function through DoKeyFunc, so one barrel press shows up as two lines, first
    // pendown and then key with kind 1, and fills the held slot.
    DoKeyFunc(barrelFunc, pi::kKeyPress, true);
  }
  bool HasPenKeyFunc(int, int, ps::ZKeyFunc& out) override {
    // out is left untouched when there is no function.
    if (hasPenKeyFunc) out = penKeyFunc;
    return hasPenKeyFunc;
  }
  // Starting at 10 keeps pen-key numbers apart from the button numbers 1 to 3 used by the barrel
  // tests; pen 0 becomes 10.
  int GetPenKeyIndex(int penId) override { return 10 + penId; }
  void HandlePenData(pi::ZPenPacket& s) override {
    // The packet is stored as the decoder passes it, after its pressure rules have run.
    samples.push_back(s);
    calls.push_back("sample p" + std::to_string(s.pressure));
  }

  void OnExpressKeyReport(const uint8_t*, size_t) override { calls.push_back("express"); }
  void OnKeyMaskReportPadA(const uint8_t*, size_t) override { calls.push_back("padA"); }
  void OnKeyMaskReportPadB(const uint8_t*, size_t) override { calls.push_back("padB"); }
  void OnTouchKeyReport(uint32_t m) override { calls.push_back("touch " + std::to_string(m)); }
  void PostTouchKeysUp() override { calls.push_back("touch up"); }
  void OnLayoutKeyMaskReport(const uint8_t*, size_t) override { calls.push_back("layout"); }
  void OnWheelReport(const uint8_t*, size_t) override { calls.push_back("wheel"); }
  void OnTouchRingReport(const uint8_t*, size_t) override { calls.push_back("ring"); }
  void OnDialReport(int i, int v) override {
    calls.push_back("dial " + std::to_string(i) + " " + std::to_string(v));
  }
};

class DecodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<platform::ManualClock>();
    platform::InstallClock(clock);
    Make("GRP001", "DEV05");
  }
  // The clock is installed for the whole process; later tests must not inherit one that stands
  // still.
  void TearDown() override { platform::InstallClock(std::make_shared<platform::SystemClock>()); }

  void Make(const std::string& customer, const std::string& rd) {
    // The recorder serves as both the pen host and the key handler, so pen and key calls land in
    // one list and their relative order can be checked.
    decoder = std::make_unique<pi::ZReportDecoder>(pi::ZDecodeDevice{customer, rd}, rec, rec);
    // The new decoder brings a new state. The old pointer would refer to the destroyed one.
    rec.state = &decoder->State();
  }
  void Feed(const Report& r) { decoder->DispatchReport(r.data(), r.size()); }
  // Hands over the calls and leaves the list empty, so an expectation covers just what was fed
  // since the previous Take.
  std::vector<std::string> Take() { return std::exchange(rec.calls, {}); }
  pi::ZPenDecodeState& S() { return decoder->State(); }

  std::shared_ptr<platform::ManualClock> clock;
  Recorder rec;
  // Declared after rec and so destroyed before it, since the decoder was built on the recorder.
  std::unique_ptr<pi::ZReportDecoder> decoder;
};

using Calls = std::vector<std::string>;

TEST_F(DecodeTest, PenReportsGiveSamples) {
  struct Row {
    const char* name;
    Report report;
    size_t length;
    pi::ZPenPacket want;
  };
  // The wanted packets are listed as pressure, x, y, tilts and tick. The hover row carries 777 in
  // its pressure bytes and still wants 0: without the tip, the raw pressure is not passed on. The
  // tick is not compared with the row.
  const Row rows[] = {
      {"hover", Pen(0x80, 1000, 2000, 777, 5, -5), 14, {0, 1000, 2000, 5, -5, 0}},
      {"tip", Pen(0x81, 1000, 2000, 777, 5, -5), 14, {777, 1000, 2000, 5, -5, 0}},
      {"24-bit", Pen(0x81, 0x123456, 0xABCDEF, 0xFFFF, -128, 127), 14,
       {0xFFFF, 0x123456, 0xABCDEF, -128, 127, 0}},
      {"12 bytes", Pen(0x81, 7, 8, 9), 12, {9, 7, 8, 0, 0, 0}},
      {"barrel held", Pen(0x83, 7, 8, 9), 14, {9, 7, 8, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Make("GRP001", "DEV05");
    S().m_nPenButton = 1;  // the barrel row is an ordinary sample with its button already down
    // Moves the tick on for each row, so a constant or leftover tick would fail.
    clock->Advance(std::chrono::milliseconds(5));
    decoder->DispatchReport(row.report.data(), row.length);
    ASSERT_EQ(rec.samples.size(), 1u);
    const pi::ZPenPacket& s = rec.samples.back();
    EXPECT_EQ(s.x, row.want.x);
    EXPECT_EQ(s.y, row.want.y);
    EXPECT_EQ(s.pressure, row.want.pressure);
    EXPECT_EQ(s.tiltX, row.want.tiltX);
    EXPECT_EQ(s.tiltY, row.want.tiltY);
    EXPECT_EQ(s.tick, static_cast<uint32_t>(clock->TickMs()));
    // s refers into this vector, so it is emptied only after the last check. The size check of the
    // next row needs it empty.
    rec.samples.clear();
  }
}

TEST_F(DecodeTest, PenIdComesFromByte12AndEveryChangeIsNoticed) {
  Feed(Pen(0x80, 1, 1, 0, 0, 0, 0));
  // The state starts with pen id 0, so a first report with id 0 raises no notice.
  EXPECT_EQ(Take(), (Calls{"sample p0"}));
  Feed(Pen(0x80, 1, 1, 0, 0, 0, 1));
  Feed(Pen(0x80, 1, 1, 0, 0, 0, 1));
  // The notice comes before the sample that carries the new id, and a repeated id gives none.
  EXPECT_EQ(Take(), (Calls{"penid 1", "sample p0", "sample p0"}));
  EXPECT_EQ(S().m_nPenId, 1);
  Report r = Pen(0x80, 1, 1, 0, 0, 0, 1);
  decoder->DispatchReport(r.data(), 12);  // no byte 12: pen id 0
  EXPECT_EQ(Take(), (Calls{"penid 0", "sample p0"}));
}

TEST_F(DecodeTest, BadReportsAreTracedAndDropped) {
  Report pen = Pen(0x81, 5, 5, 100);
  // An empty read is dropped without a trace, unlike the next two.
  decoder->DispatchReport(pen.data(), 0);
  EXPECT_TRUE(Take().empty());
  Report wrongId = pen;
  wrongId[0] = 0x09;
  Feed(wrongId);
  // One byte below the 12 that a pen report needs at least.
  decoder->DispatchReport(pen.data(), 11);
  EXPECT_EQ(Take(), (Calls{std::string("trace ") + pi::kTraceBadReportId,
                           std::string("trace ") + pi::kTraceShortReport}));
  // Filling the rest with 0xFF shows that the kind alone decides: no later byte may cause a call.
  Report big(64, 0xFF);
  big[0] = pr::kReportId;
  big[1] = 0xE1;  // option state: accepted, no effect
  Feed(big);
  big[1] = 0x7F;  // unknown kind
  Feed(big);
  EXPECT_TRUE(Take().empty());
}

TEST_F(DecodeTest, AllZeroReportsAreNoise) {
  // Kinds 0x80, 0x88 and 0x89 with position, pressure and tilts at zero are dropped without a
  // trace.
  Feed(Pen(0x80, 0, 0));
  Feed(Pen(0x88, 0, 0));
  Feed(Pen(0x89, 0, 0));
  EXPECT_TRUE(Take().empty());
  Feed(Pen(0x80, 0, 0, 0, 3, 0));  // a tilt alone is a sample
  Feed(Pen(0x81, 0, 0));           // 0x81 has no noise rule
  EXPECT_EQ(Take(), (Calls{"sample p0", "sample p0"}));
}

TEST_F(DecodeTest, BarrelButtonWithPenKeysOff) {
  Feed(Pen(0x82, 5, 5));
  EXPECT_EQ(Take(), (Calls{"pendown 0 1", "key 1 kind 1"}));  // the report itself is not output
  EXPECT_EQ(S().m_nPenButton, 1);
  // With button 1 already held the same kind is plain movement, so it gives samples and no second
  // press.
  Feed(Pen(0x82, 6, 6));
  Feed(Pen(0x83, 6, 6, 50));
  EXPECT_EQ(Take(), (Calls{"sample p0", "sample p50"}));
  Feed(Pen(0x84, 6, 6));  // the other barrel button: release 1, press 2
  EXPECT_EQ(Take(), (Calls{"key 1 kind 2", "pendown 0 2", "key 1 kind 1"}));
  Feed(Pen(0x80, 7, 7));  // button up
  EXPECT_EQ(Take(), (Calls{"key 1 kind 2", "sample p0"}));
  EXPECT_EQ(S().m_nPenButton, pi::kPenButtonNone);
  // The release also clears the held slot, so the function cannot be released twice.
  EXPECT_EQ(S().m_PenKeyFunc.EKFunc, 0u);
}

TEST_F(DecodeTest, BarrelButtonWithPenKeysOnRunsAtTouchDown) {
  // Set on the state directly. With pen keys on, a barrel function waits for the tip instead of
  // running in hover.
  S().m_bPenKeys = true;
  Feed(Pen(0x82, 5, 5));
  Feed(Pen(0x82, 5, 5));
  EXPECT_EQ(Take(), (Calls{"sample p0", "sample p0"}));  // hover with the button: samples only
  Feed(Pen(0x83, 5, 5, 300));
  EXPECT_EQ(Take(), (Calls{"pendown 0 1", "key 1 kind 1"}));
  // The touch-down report is used up by the press and gives no sample, yet its pressure is
  // recorded. That makes the next report, 310, count as tip already down.
  EXPECT_EQ(S().m_nLastOutPressure, 300u);
  Feed(Pen(0x83, 5, 5, 310));
  EXPECT_EQ(Take(), (Calls{"sample p310"}));

  // Pressed while the tip is already down: no function.
  Feed(Pen(0x00, 0, 0));
  EXPECT_EQ(Take(), (Calls{"key 1 kind 2"}));
  EXPECT_TRUE(S().m_bPenOut);
  // A nonzero last pressure is what marks the tip as down. With it set to 200, the button in the
  // next report gives a sample and no press.
  S().m_nLastOutPressure = 200;
  Feed(Pen(0x85, 5, 5, 250));
  EXPECT_EQ(Take(), (Calls{"sample p250"}));
}

TEST_F(DecodeTest, ThirdButtonReleasesBarrelFirst) {
  Feed(Pen(0x82, 5, 5));
  Take();
  // Changed after the first press. The release below still names key 1, so it comes from the held
  // copy and not from a new lookup.
  rec.barrelFunc = Func(0x8);
  Feed(Pen(0x88, 5, 5, 0, 0, 0, 2));
  // The order matters: the id changes first, the old function is released, and then the third
  // button is pressed for pen 2.
  EXPECT_EQ(Take(), (Calls{"penid 2", "key 1 kind 2", "pendown 2 3", "key 8 kind 1"}));
  EXPECT_EQ(S().m_nPenButton, 3);
  Feed(Pen(0x89, 5, 5, 40, 0, 0, 2));
  EXPECT_EQ(Take(), (Calls{"sample p40"}));
}

TEST_F(DecodeTest, EraserPenKeyKeepsPressure) {
  // The eraser key pauses 20 ms after its press; let that pass for real.
  platform::InstallClock(std::make_shared<platform::SystemClock>());
  rec.hasPenKeyFunc = true;
  rec.penKeyFunc = Func(4, 0, 2);  // eraser while held
  Feed(Pen(0xA0, 5, 5));
  EXPECT_EQ(Take(), (Calls{"key 4 kind 1"}));  // pressed in hover; not output
  // The number from GetPenKeyIndex for pen 0, which marks the pen key as held.
  EXPECT_EQ(S().m_nPenButton, 10);
  Feed(Pen(0xA0, 6, 6));  // same key: an ordinary sample
  Feed(Pen(0xA1, 6, 6, 900));
  Feed(Pen(0xA1, 6, 6, 950));
  EXPECT_EQ(Take(), (Calls{"sample p0", "sample p900", "sample p950"}));
  // Going from tip to hover releases the eraser before the hover sample is sent.
  Feed(Pen(0xA0, 6, 6));  // tip lifted: release
  EXPECT_EQ(Take(), (Calls{"key 4 kind 2", "sample p0"}));
}

TEST_F(DecodeTest, OtherPenKeyRunsAtTouchDownAndZeroesPressure) {
  rec.hasPenKeyFunc = true;
  rec.penKeyFunc = Func(1);  // a key combination
  // Unlike the eraser, this function is not run in hover; the report is an ordinary sample.
  Feed(Pen(0xA0, 5, 5));
  // The first report with the tip gives both the key press and a sample. Its 500 goes out as 0, so
  // the key combination does not draw as well.
  Feed(Pen(0xA1, 5, 5, 500));
  Feed(Pen(0xA1, 5, 5, 600));
  EXPECT_EQ(Take(), (Calls{"sample p0", "key 1 kind 1", "sample p0", "sample p0"}));
  // The hover report that follows still releases key 1, the function held, before the new one is
  // considered.
  rec.penKeyFunc = Func(2, 0);  // the left button keeps the pressure
  Feed(Pen(0xA0, 5, 5));
  Feed(Pen(0xA1, 5, 5, 500));
  // No key line appears for function 2; the touch is passed on as a sample with its full 500.
  EXPECT_EQ(Take(), (Calls{"key 1 kind 2", "sample p0", "sample p500"}));
}

TEST_F(DecodeTest, KeyReportsAreHandedOn) {
  struct Row {
    uint8_t kind;
    uint32_t mask;
    Calls want;
  };
  // Touch keys split on the mask: 0x30 is handed on as 48, while an empty mask becomes the
  // separate keys-up call.
  const Row rows[] = {
      {0xE0, 0x4, {"express"}},     {0xE3, 0x4, {"express"}},      {0xE2, 0x30, {"touch 48"}},
      {0xE2, 0, {"touch up"}},      {0xE4, 0, {"layout"}},         {0xE8, 0, {"wheel"}},
      {0xF0, 0, {"ring"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    Feed(Key(row.kind, row.mask));
    EXPECT_EQ(Take(), row.want);
  }
  Report dial = Key(0xF1);
  // Dial numbers count from 1 in the report and from 0 in the handler, so 2 becomes index 1.
  // Number 0 is kept at index 0 and does not turn negative.
  dial[pr::kDialNumber] = 2;
  dial[pr::kDialValue] = 1;
  Feed(dial);
  dial[pr::kDialNumber] = 0;  // no dial number: index 0
  dial[pr::kDialValue] = 7;
  Feed(dial);
  EXPECT_EQ(Take(), (Calls{"dial 1 1", "dial 0 7"}));
}

TEST_F(DecodeTest, KeypadsDecodeTheirOwnWay) {
  // Both the customer and the RD code have to match for pad B, and only kind 0xE0 is affected;
  // 0xE3 still goes to the express keys.
  Make("NORVI", "DEV02");
  Feed(Key(0xE0, 1));
  Feed(Key(0xE3, 1));
  EXPECT_EQ(Take(), (Calls{"padB", "express"}));
  Make("OTHER", "DEV02");
  Feed(Key(0xE0, 1));
  EXPECT_EQ(Take(), (Calls{"express"}));

  // For DEV01 the customer does not matter. This keypad accepts 0xE0 and dial reports; 0xE3, pen
  // reports, a wrong id and a 5-byte report are ignored, the last two without the trace that other
  // devices give.
  Make("ANY", "DEV01");
  Feed(Key(0xE0, 1));
  Report dial = Key(0xF1);
  dial[pr::kDialNumber] = 1;
  Feed(dial);
  Feed(Key(0xE3, 1));
  Feed(Pen(0x81, 5, 5, 10));
  Report bad = Key(0xE0, 1);
  bad[0] = 0;
  Feed(bad);
  decoder->DispatchReport(bad.data(), 5);
  EXPECT_EQ(Take(), (Calls{"padA", "dial 0 0"}));  // the rest dropped without a trace
}

}  // namespace
