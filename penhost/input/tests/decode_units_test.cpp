// Screen-mapping arithmetic: absolute units, area fractions, calibration,
// the pen's place on the mapped area with rotation, and the application choice.

#include "penhost/input/screen_units.h"

#include "penhost/input/cur_app_path.h"
#include "penhost/input/pen_geometry.h"

#include <gtest/gtest.h>

#include <limits>

namespace pi = penhost::input;
namespace ps = penhost::settings;

namespace {

using pi::ZRect;

TEST(DecodeUnits, AbsoluteUnitsAndFractionsTruncate) {
  const ZRect desktop{0, 0, 3840, 1080};
  // Monitor 1 of two side by side: its left edge is 1920 × 65535 / 3840 = 32767.5.
  const ZRect right = pi::ToAbsUnits({1920, 0, 3840, 1080}, desktop);
  EXPECT_EQ(right, (ZRect{32767, 0, 65535, 65535}));
  // The right half is 32768 units wide, so a quarter is 8192 and three quarters 24576, added to
  // the left edge.
  EXPECT_EQ(pi::ApplyAreaFractions(right, {0.25f, 0.0f, 0.75f, 1.0f}),
            (ZRect{32767 + 8192, 0, 32767 + 24576, 65535}));
  // A desktop left of and above the origin.
  EXPECT_EQ(pi::ToAbsUnits({-1280, -100, 0, 924}, {-1280, -100, 1920, 1080}),
            (ZRect{0, 0, 26214, 56871}));
  // The desktop has a height of 4 but no width; one missing side is enough to give an empty
  // rectangle.
  EXPECT_EQ(pi::ToAbsUnits({0, 0, 10, 10}, {5, 5, 5, 9}), ZRect{});  // no size: no division
  // 3 × 0.5 = 1.5 becomes 1 and 3 × 0.9 = 2.7 becomes 2.
  EXPECT_EQ(pi::ApplyAreaFractions({0, 0, 3, 3}, {0.5f, 0.5f, 0.9f, 0.9f}), (ZRect{1, 1, 2, 2}));
}

TEST(DecodeUnits, BadFractionsFallBackToTheWholeArea) {
  struct Row {
    ps::ZArea in;
    bool bad;
    ps::ZArea want;
  };
  // Comparisons with NaN are false, so a plain test for left >= right would let it through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Values outside 0..1 are clamped and not called bad: -1 to 2 becomes 0 to 1. Edges that are
  // equal or in the wrong order are bad and give the default area.
  const Row rows[] = {
      {{0.1f, 0.2f, 0.3f, 0.4f}, false, {0.1f, 0.2f, 0.3f, 0.4f}},
      {{-1.0f, 0.0f, 2.0f, 1.0f}, false, {0.0f, 0.0f, 1.0f, 1.0f}},
      {{0.6f, 0.0f, 0.4f, 1.0f}, true, {}},
      {{0.0f, 0.5f, 1.0f, 0.5f}, true, {}},
      {{nan, 0.0f, nan, 1.0f}, true, {}},
  };
  for (const Row& row : rows) {
    bool bad = false;
    EXPECT_EQ(pi::ValidAreaFractions(row.in, &bad), row.want);
    EXPECT_EQ(bad, row.bad);
  }
}

TEST(DecodeUnits, CalibrationOnlyForPenDisplaysWithSevenParameters) {
  // The last value divides the others, so 1000 over 1000 is a factor of 1.
  const std::vector<int32_t> identity{1000, 0, 0, 0, 1000, 0, 1000};
  const std::vector<int32_t> shift{1000, 0, 5000, 0, 2000, 0, 1000};  // x + 5, y × 2
  struct Row {
    const char* name;
    std::vector<int32_t> params;
    const char* rd;
    int32_t x, y, wantX, wantY;
  };
  // Edges are checked per axis: in "x at max keeps" x stays at 2000 while y still goes from 3 to
  // 6. A parameter count other than seven, a zero divisor or another RD code leaves the point
  // alone. A negative divisor must not upset the rounding: -7000 / -1000 is 7.
  const Row rows[] = {
      {"identity", identity, "M01", 1234, 567, 1234, 567},
      {"shift", shift, "M01", 100, 200, 105, 400},
      {"lower-case m", shift, "m01", 100, 200, 105, 400},
      {"not a pen display", shift, "DEV01", 100, 200, 100, 200},
      {"six", {1000, 0, 5000, 0, 2000, 0}, "M01", 100, 200, 100, 200},
      {"eight", {1000, 0, 5000, 0, 2000, 0, 1000, 1}, "M01", 100, 200, 100, 200},
      {"divides by 0", {1, 0, 0, 0, 1, 0, 0}, "M01", 100, 200, 100, 200},
      {"edges keep", shift, "M01", 0, 1000, 0, 1000},  // MaxY is 1000
      {"x at max keeps", shift, "M01", 2000, 3, 2000, 6},
      {"rounds to nearest", {1, 0, 0, 0, 2, 0, 3}, "M01", 5, 5, 2, 3},  // 5/3 → 2, 10/3 → 3
      {"negative g", {-1000, 0, 0, 0, -1000, 0, -1000}, "M01", 7, 9, 7, 9},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const pi::ZCalibration cal = pi::MakeCalibration(row.params, row.rd);
    int32_t x = row.x, y = row.y;
    // The limits are MaxX 2000 and MaxY 1000. The point is changed in place, so each row works on
    // its own copy.
    pi::ApplyCalibration(cal, 2000, 1000, x, y);
    EXPECT_EQ(x, row.wantX);
    EXPECT_EQ(y, row.wantY);
  }
}

TEST(DecodeUnits, PenPositionOnTheMappedArea) {
  // The fractions become counts: 40000 × 0.25 = 10000, 40000 × 0.75 = 30000 and 30000 × 0.5 =
  // 15000.
  const pi::ZAreaCounts area = pi::TabletAreaCounts(40000, 30000, {0.25f, 0.0f, 0.75f, 0.5f});
  EXPECT_EQ(area.left, 10000);
  EXPECT_EQ(area.right, 30000);
  EXPECT_EQ(area.bottom, 15000);
  int32_t x = 20000, y = 29000;  // below the used area: clamped to its edge
  pi::ZFraction f = pi::FractionInArea(x, y, area);
  // (20000 - 10000) / 20000 = 0.5 across the used area, not across the tablet.
  EXPECT_FLOAT_EQ(f.fx, 0.5f);
  EXPECT_FLOAT_EQ(f.fy, 1.0f);
  // The clamped coordinate is written back to the caller's variable.
  EXPECT_EQ(y, 15000);

  // A device reporting no size must not divide by zero.
  const pi::ZAreaCounts none = pi::TabletAreaCounts(0, 0, {});
  x = 5;
  y = 5;
  f = pi::FractionInArea(x, y, none);
  EXPECT_EQ(f.fx, 0.0f);
  EXPECT_EQ(f.fy, 0.0f);

  // Half of the 32768 units between the edges, added to the left one.
  EXPECT_EQ(pi::CoordOnRect(32767, 65535, 0.5f, true), 32767 + 16384);
  EXPECT_EQ(pi::CoordOnRect(0, 3, 0.5f, true), 2);   // 1.5 rounds up
  EXPECT_EQ(pi::CoordOnRect(0, 3, 0.5f, false), 1);  // truncated
}

TEST(DecodeUnits, RotationTurnsFractionsAndTilt) {
  struct Row {
    int angle;
    pi::ZFraction want;
    int8_t tiltX, tiltY;
  };
  // From the top-left corner region (0.1, 0.2) with tilt (10, -20).
  const Row rows[] = {
      {90, {0.8f, 0.1f}, -20, -10},
      {180, {0.9f, 0.8f}, -10, 20},
      {270, {0.2f, 0.9f}, 20, 10},
      {45, {0.1f, 0.2f}, 10, -20},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.angle);
    pi::ZFraction f{0.1f, 0.2f};
    int8_t tx = 10, ty = -20;
    // At 90 degrees the new x is 1 - 0.2 = 0.8 and the new y is the old x; the tilts swap in the
    // same way, with the old tilt X negated. 270 is the reverse turn and 180 flips both. An angle
    // of 45 is no quarter turn and changes nothing.
    pi::RotateFraction(row.angle, f, tx, ty);
    EXPECT_FLOAT_EQ(f.fx, row.want.fx);
    EXPECT_FLOAT_EQ(f.fy, row.want.fy);
    EXPECT_EQ(tx, row.tiltX);
    EXPECT_EQ(ty, row.tiltY);
  }
  pi::ZFraction corner{0.0f, 0.0f};
  int8_t tx = -128, ty = 0;
  pi::RotateFraction(90, corner, tx, ty);
  EXPECT_FLOAT_EQ(corner.fx, 1.0f);  // the tablet's top-left corner lands top-right
  EXPECT_FLOAT_EQ(corner.fy, 0.0f);
  EXPECT_EQ(ty, 127);  // -(-128) saturates
}

TEST(DecodeUnits, SettingsApplicationStandsForItsChosenApplication) {
  // The foreground path is not the settings application, so it wins over the chosen one and is
  // returned without its blanks.
  EXPECT_EQ(pi::ChooseCurAppPath("  /opt/Paint/paint  ", "/opt/panel/penpanel", "x"),
            "/opt/Paint/paint");
  // The two paths count as equal despite case and blanks, so the chosen application takes the
  // place of the settings one.
  EXPECT_EQ(pi::ChooseCurAppPath("/OPT/Panel/PenPanel", " /opt/panel/penpanel ", "/opt/krita"),
            "/opt/krita");
  // Two empty strings must not count as a match, or the chosen path would be returned here.
  EXPECT_EQ(pi::ChooseCurAppPath("", "", "/opt/krita"), "");  // no settings application known

  std::string foreground = "/opt/panel/penpanel";
  // The lambda holds foreground by reference, so the assignment further down is seen without
  // building a new object.
  pi::ZCurAppPath app([&] { return foreground; }, [] { return std::string("/opt/panel/penpanel"); });
  // The settings application is in front and nothing has been chosen yet.
  EXPECT_EQ(app.GetCurAppPath(), "");
  app.SetCurAppPath("/opt/krita");
  EXPECT_EQ(app.GetCurAppPath(), "/opt/krita");
  foreground = "/opt/gimp";
  // The earlier choice no longer matters once another application is in front.
  EXPECT_EQ(app.GetCurAppPath(), "/opt/gimp");
}

}  // namespace
