// The pen tab's arithmetic as tables: pixel mapping, hit test, move rules,
// payload, curve store, curve value, sample stroke, presets and labels.

#include "penpanel/driverlink/pen_cfg.h"
#include "penpanel/pages/pen/pen_shortcut_page.h"
#include "penpanel/pages/pen/pressure_control_ui.h"
#include "penpanel/pages/pen/pressure_page.h"
#include "penpanel/pages/pen/pressure_test_ui.h"

#include <gtest/gtest.h>

#include <cmath>

namespace penpanel {
namespace {

CurvePixels Pixels(QPoint p0, QPoint p1, QPoint p2) { return CurvePixels{{p0, p1, p2}}; }

// Spells the points out for failure messages, for example "(5,195)(79,121)(139,61)".
std::string Str(const CurvePixels& c) {
  std::string s;
  for (const QPoint& p : c.p) s += "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
  return s;
}

// The expected pixels are the pressure times 200 over the maximum, cut to an integer, with y
// counted down from 200. For 245 of 8191 that is 5.98, so x is 5 and y is 195. The last row shows
// the limits: nothing leaves 0 to 199, and a value past the maximum gives x 199 and y 1.
TEST(CurvePixelsTest, PressureToPixels) {
  struct Case {
    const char* name;
    int32_t curve[6];
    uint32_t maxP;
    CurvePixels want;
  } cases[] = {
      {"default curve", {245, 245, 3276, 3276, 5733, 5733}, 8191, Pixels({5, 195}, {79, 121}, {139, 61})},
      {"preset 1", {245, 245, 1310, 6348, 2866, 7986}, 8191, Pixels({5, 195}, {31, 46}, {69, 6})},
      {"device of 2047", {61, 61, 818, 818, 1432, 1432}, 2047, Pixels({5, 195}, {79, 121}, {139, 61})},
      // No device yet: the fallback maximum keeps every point inside the widget.
      {"maximum 0", {245, 245, 3276, 3276, 5733, 5733}, 0, Pixels({5, 195}, {79, 121}, {139, 61})},
      {"values past the maximum", {-50, -50, 9000, 9000, 100000, 0}, 8191, Pixels({0, 199}, {199, 1}, {199, 199})},
  };
  for (const auto& c : cases) {
    const CurvePixels got = PressureToPixels(c.curve, c.maxP, 200, 200);
    EXPECT_EQ(got, c.want) << c.name << ": " << Str(got);
  }
}

// Each point answers in a 10 by 10 box from 5 before it to 4 after it, so P2 at x 58 takes 53 to
// 62. Where boxes overlap the higher index wins, and -1 means that no point was hit.
TEST(CurvePixelsTest, HitTestPrefersP2ThenP1) {
  const CurvePixels pts = Pixels({50, 100}, {54, 100}, {58, 100});
  struct Case { int x, y, want; } cases[] = {
      {45, 95, 0}, {44, 100, -1},  // box of P0 starts at x - 5
      {53, 104, 2},                // inside all three boxes: P2 first
      {49, 100, 1},                // P0 and P1
      {62, 104, 2}, {63, 100, -1}, {58, 105, -1},  // right and bottom edges excluded
      {150, 150, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(HitTestCurvePoint(pts, c.x, c.y), c.want) << c.x << "," << c.y;
}

// Each row starts from the same three points and moves one of them. P1 may share P0's x but must
// stay at least one pixel left of P2, which keeps the curve's x order. A move that gets limited
// still returns true.
TEST(CurvePixelsTest, MoveRules) {
  const CurvePixels start = Pixels({20, 180}, {80, 120}, {140, 60});
  struct Case {
    const char* name;
    int index, x, y;
    CurvePixels want;
  } cases[] = {
      {"P1 beyond P2 stops left of it", 1, 170, 100, Pixels({20, 180}, {139, 100}, {140, 60})},
      {"P1 left of P0 stops at P0", 1, 10, 100, Pixels({20, 180}, {20, 100}, {140, 60})},
      {"P1 margins", 1, 0, 300, Pixels({20, 180}, {20, 195}, {140, 60})},
      {"P2 onto P1 lands right of it", 2, 80, 30, Pixels({20, 180}, {80, 120}, {81, 30})},
      {"P2 margins", 2, 500, -20, Pixels({20, 180}, {80, 120}, {195, 5})},
      {"P0 moves only sideways", 0, 50, 10, Pixels({50, 180}, {80, 120}, {140, 60})},
      {"P0 beyond P1 stops at P1", 0, 120, 180, Pixels({80, 180}, {80, 120}, {140, 60})},
      {"P0 left margin", 0, 1, 180, Pixels({4, 180}, {80, 120}, {140, 60})},
  };
  for (const auto& c : cases) {
    CurvePixels pts = start;
    EXPECT_TRUE(MoveCurvePoint(pts, c.index, c.x, c.y, 200, 200)) << c.name;
    EXPECT_EQ(pts, c.want) << c.name << ": " << Str(pts);
  }
  // An index of -1, the hit test's answer for a miss, must return false and leave the points
  // untouched.
  CurvePixels pts = start;
  EXPECT_FALSE(MoveCurvePoint(pts, -1, 10, 10, 200, 200));
  EXPECT_EQ(pts, start);
  // P1 on the right margin pushes P2 one pixel beyond it.
  pts = Pixels({20, 180}, {195, 100}, {196, 60});
  // The order rule wins over the margin here: the request for x 150 is raised to one past P1, 196,
  // although P2 otherwise stops at 195.
  MoveCurvePoint(pts, 2, 150, 60, 200, 200);
  EXPECT_EQ(pts.p[2], QPoint(196, 60));
}

// The payload's y runs upwards and is 201 minus the pixel's y, so pixel 195 becomes 6 and 61
// becomes 140. The x values pass through unchanged, while both sizes are sent as 201.
TEST(CurvePixelsTest, PayloadCountsFromOneBeyondTheSize) {
  const Json::Value v = CurvePayload(Pixels({5, 195}, {79, 121}, {139, 61}), 200, 200);
  EXPECT_EQ(v["Width"].asInt(), 201);
  EXPECT_EQ(v["Height"].asInt(), 201);
  EXPECT_EQ(v["PtX0"].asInt(), 5);
  EXPECT_EQ(v["PtY0"].asInt(), 6);
  EXPECT_EQ(v["PtX1"].asInt(), 79);
  EXPECT_EQ(v["PtY1"].asInt(), 80);
  EXPECT_EQ(v["PtX2"].asInt(), 139);
  EXPECT_EQ(v["PtY2"].asInt(), 140);
  for (const char* key : {"Width", "PtX0", "PtY2"}) EXPECT_TRUE(v[key].isInt()) << key;
}

// Pixels are coarser than pressures, so converting an untouched point back would shift it: payload
// (5, 6) times 8191 / 201 gives (203, 244) instead of (245, 245). The stored curve is therefore
// passed in as well, and points that were not moved must keep its values.
TEST(CurvePixelsTest, StoringKeepsThePointsNotDragged) {
  const int32_t stored[6] = {245, 245, 3276, 3276, 5733, 5733};
  CurvePixels pts = PressureToPixels(stored, 8191, 200, 200);
  int32_t out[6] = {};
  // Nothing dragged: the stored curve comes back exactly (the old scales gave (203, 244)).
  ASSERT_TRUE(CurveFromPayload(CurvePayload(pts, 200, 200), 8191, stored, out));
  EXPECT_EQ(std::vector<int32_t>(out, out + 6), std::vector<int32_t>(stored, stored + 6));
  // P1 dragged to (100, 101): only P1 changes, scaled by 8191 / 201.
  MoveCurvePoint(pts, 1, 100, 101, 200, 200);
  ASSERT_TRUE(CurveFromPayload(CurvePayload(pts, 200, 200), 8191, stored, out));
  EXPECT_EQ(std::vector<int32_t>(out, out + 6), (std::vector<int32_t>{245, 245, 4075, 4075, 5733, 5733}));
  // Reloading that curve and storing again changes nothing more.
  int32_t again[6] = {};
  // Without that rule the second round would drift: 4075 shows at pixel 99, and 99 * 8191 / 201 is
  // 4034.
  ASSERT_TRUE(CurveFromPayload(CurvePayload(PressureToPixels(out, 8191, 200, 200), 200, 200), 8191, out, again));
  EXPECT_EQ(std::vector<int32_t>(again, again + 6), std::vector<int32_t>(out, out + 6));
  // A payload without a size stores nothing.
  EXPECT_FALSE(CurveFromPayload(Json::Value(Json::objectValue), 8191, stored, out));
  Json::Value hostile = CurvePayload(pts, 200, 200);
  // A size of the wrong JSON type must be refused like a missing one.
  hostile["Width"] = "wide";
  EXPECT_FALSE(CurveFromPayload(hostile, 8191, stored, out));
}

// The limits are compared exactly. At x 0 the result is 0 even though P0 of that curve has height
// 30, and from P3 on it stays at P3's height.
TEST(CurveValueTest, Table) {
  const std::vector<QPoint> curve = {{10, 20}, {60, 150}, {150, 180}, {199, 199}};
  const std::vector<QPoint> fromZero = {{0, 30}, {60, 150}, {150, 180}, {199, 199}};
  struct Case {
    const char* name;
    const std::vector<QPoint>* points;
    int x;
    float want;
  } cases[] = {
      {"x 0", &fromZero, 0, 0.0f},
      {"left of P0", &curve, 9, 0.0f},
      {"at P3", &curve, 199, 199.0f},
      {"beyond P3", &curve, 5000, 199.0f},
  };
  for (const auto& c : cases) EXPECT_EQ(GetBezierCurveValue(*c.points, c.x), c.want) << c.name;
  // A list of two points is no cubic curve, and the input comes back unchanged.
  EXPECT_EQ(GetBezierCurveValue({{1, 1}, {2, 2}}, 77), 77.0f);
  EXPECT_NEAR(GetBezierCurveValue(curve, 10), 20.0f, 0.5f);
  EXPECT_NEAR(GetBezierCurveParam(curve, 199), 1.0, 1e-9);
  EXPECT_EQ(GetBezierCurveParam(curve, 5), 0.0);
  // Rising inputs give rising outputs along a sound curve.
  float last = 0;
  for (int x = 10; x < 199; ++x) {
    const float v = GetBezierCurveValue(curve, x);
    // The small allowance covers rounding in the numeric solution, not a real dip.
    EXPECT_GE(v, last - 0.01f) << x;
    last = v;
  }
}

// Pixels 4, 5, 70 of the 200-pixel editor make the cubic x term vanish; the
// curve must still rise instead of staying at P0's height.
TEST(CurveValueTest, DegenerateCubicStillRises) {
  const std::vector<QPoint> points = {{4, 20}, {5, 150}, {70, 190}, {199, 199}};
  // Guards the premise of the test: with other points the cubic term would return and the special
  // case would go untested.
  ASSERT_EQ(199 - 3 * 70 + 3 * 5 - 4, 0);
  EXPECT_GT(GetBezierCurveParam(points, 100), 0.0);
  // What remains is 192t² + 3t + 4 = 100, so t is about 0.70 and the height about 181.
  EXPECT_GT(GetBezierCurveValue(points, 100), 150.0f);
  // The sample stroke's solver gets the same check in pressure units: 8191 - 3 * 2893 + 3 * 244 -
  // 244 is also 0.
  EXPECT_GT(SolveCurveParam(244, 244, 2893, 8191, 4000), 0.0);
}

TEST(SampleStrokeTest, PathAndWidths) {
  // A zero P0 x selects the branch without a curve, so the widths follow the input alone and the
  // numbers below can be worked out by hand.
  const int32_t straight[6] = {0, 0, 0, 0, 0, 0};
  const auto seg = SampleStroke(8191, straight);
  ASSERT_EQ(seg.size(), 129u);
  EXPECT_EQ(seg.front().x, 20);
  EXPECT_EQ(seg.front().fromY, 80);
  EXPECT_EQ(seg.front().toY, 80);
  EXPECT_EQ(seg.back().x, 148);
  EXPECT_EQ(seg.back().toY, 82);
  EXPECT_EQ(seg.back().input, 3913);
  EXPECT_EQ(seg.back().width, 10);
  for (const SampleSegment& s : seg) {
    // The sine reaches 0.95 at offsets 54 to 81, which are columns 73 to 100. Its peak lies
    // between two columns at offset 67.5, so y 100 is never reached.
    EXPECT_EQ(s.toY == 99, s.x >= 73 && s.x <= 100) << s.x;
    EXPECT_LE(s.toY, 99);
  }
  // Each segment must start where the previous one ended, or the stroke would show gaps.
  for (size_t i = 1; i < seg.size(); ++i) EXPECT_EQ(seg[i].fromY, seg[i - 1].toY);
}

TEST(SampleStrokeTest, CurvesAndBadDevices) {
  const int32_t defaults[6] = {245, 245, 3276, 3276, 5733, 5733};
  const auto seg = SampleStroke(8191, defaults);
  // Below the threshold the pen hands on nothing, so the stroke is thinnest there.
  for (const SampleSegment& s : seg) {
    if (s.input <= 245) EXPECT_EQ(s.width, 0) << s.x;
  }
  for (size_t i = 1; i < seg.size(); ++i) EXPECT_GE(seg[i].width, seg[i - 1].width) << seg[i].x;
  EXPECT_GE(seg.back().width, 8);
  // A firm curve draws thinner than a soft one at the same input.
  const int32_t soft[6] = {245, 245, 1310, 6348, 2866, 7986};
  // These two are presets 1 and 5 scaled from 200 to 8191: 32 * 8191 / 200 gives 1310 and 130
  // gives 5324.
  const int32_t firm[6] = {245, 245, 5324, 1638, 6962, 2662};
  EXPECT_GT(SampleStroke(8191, soft).back().width, SampleStroke(8191, firm).back().width);
  // No maximum pressure: thinnest everywhere, whatever the curve.
  for (const auto* curve : {defaults, soft}) {
    for (const SampleSegment& s : SampleStroke(0, curve)) EXPECT_EQ(s.width, 0) << s.x;
  }
  // A huge maximum does not overflow the input.
  EXPECT_EQ(SampleStroke(2000000000, defaults).back().input, int((129LL * 2000000000) / 270));
}

TEST(PressurePageRulesTest, PresetsInTheirSpace) {
  struct Case { int n; PressurePreset want; } cases[] = {
      {1, {6, 6, 32, 155, 70, 195}}, {2, {6, 6, 70, 145, 130, 180}},
      {4, {6, 6, 130, 80, 155, 105}}, {5, {6, 6, 130, 40, 170, 65}},
  };
  for (const auto& c : cases) {
    const PressurePreset* p = FindPressurePreset(c.n);
    ASSERT_TRUE(p) << c.n;
    EXPECT_EQ(std::vector<int>({p->x0, p->y0, p->x1, p->y1, p->x2, p->y2}),
              std::vector<int>({c.want.x0, c.want.y0, c.want.x1, c.want.y1, c.want.x2, c.want.y2}))
        << c.n;
  }
  // Number 3 gives null just like numbers out of range, so a caller has to handle the default
  // curve itself.
  for (int n : {0, 3, 6, -1}) EXPECT_EQ(FindPressurePreset(n), nullptr) << n;
}

// The "8191+" text needs three things at once: a maximum above 8192, a listed model and the
// version flag. The rows take these away in turn, and 8192 with 8193 mark the boundary.
TEST(PressurePageRulesTest, MaximumLabel) {
  struct Case { uint32_t maxP; const char* model; bool version; const char* want; } cases[] = {
      {16383, "NORVI_DEV09", true, "8191+"},
      {16383, "NORVI_DEV05", true, "8191+"},
      {16383, "NORVI_DEV09", false, "16383"},
      {8192, "NORVI_DEV09", true, "8192"},
      {8193, "NORVI_DEV04", true, "8191+"},
      {16383, "norvi_dev09", true, "16383"},  // exact comparison
      {16383, "NORVI_DEV01", true, "16383"},
      {0, "", true, "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PressureLabelText(c.maxP, QString::fromLatin1(c.model), c.version).toStdString(), c.want)
        << c.maxP << " " << c.model;
}

// A curve counts as broken only when both coordinates of P1 or of P2 are zero. The last row has P0
// at the origin and single zeros in P1 and P2, and still passes.
TEST(PressurePageRulesTest, BrokenCurveAndRepair) {
  struct Case { int32_t c[6]; bool broken; } cases[] = {
      {{245, 245, 3276, 3276, 5733, 5733}, false},
      {{245, 245, 0, 0, 5733, 5733}, true},
      {{245, 245, 3276, 3276, 0, 0}, true},
      {{0, 0, 0, 10, 10, 0}, false},
  };
  for (const auto& c : cases) {
    PenCfg cfg;
    cfg.Ctr0X = c.c[0], cfg.Ctr0Y = c.c[1], cfg.Ctr1X = c.c[2], cfg.Ctr1Y = c.c[3], cfg.Ctr2X = c.c[4], cfg.Ctr2Y = c.c[5];
    EXPECT_EQ(IsBrokenCurve(cfg), c.broken) << c.c[2] << "," << c.c[4];
  }
  // The repaired points lie at 2, 40 and 70 percent of the maximum, cut to integers: 16383 gives
  // 327, 6553 and 11468. A maximum of zero or less is treated as 8191.
  struct Repair { int32_t maxP; int32_t want[6]; } repairs[] = {
      {8191, {163, 163, 3276, 3276, 5733, 5733}},
      {0, {163, 163, 3276, 3276, 5733, 5733}},
      {-5, {163, 163, 3276, 3276, 5733, 5733}},
      {16383, {327, 327, 6553, 6553, 11468, 11468}},
  };
  for (const auto& r : repairs) {
    PenCfg cfg;
    SetRepairCurve(r.maxP, cfg);
    EXPECT_EQ(std::vector<int32_t>({cfg.Ctr0X, cfg.Ctr0Y, cfg.Ctr1X, cfg.Ctr1Y, cfg.Ctr2X, cfg.Ctr2Y}),
              std::vector<int32_t>(r.want, r.want + 6))
        << r.maxP;
  }
}

// The bubble is the text plus 40 pixels, held between 152 and 500. Text of 460 just fits, while
// 461 would need 501 and is elided.
TEST(PenShortcutRulesTest, BubbleWidth) {
  struct Case { int text; int want; bool elide; } cases[] = {
      {0, 152, false}, {111, 152, false}, {112, 152, false}, {113, 153, false},
      {460, 500, false}, {461, 500, true}, {2000, 500, true},
  };
  for (const auto& c : cases) {
    bool elide = false;
    EXPECT_EQ(PenKeyBubbleWidth(c.text, &elide), c.want) << c.text;
    EXPECT_EQ(elide, c.elide) << c.text;
  }
}

}  // namespace
}  // namespace penpanel
