// The work-area arithmetic as tables: orientation, the area key rule and
// clamps, the screen cycle, the preview's geometry and the calibration targets.

#include "penpanel/pages/mapping/mapping_math.h"

#include "penpanel/base/display_info.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace penpanel {

void PrintTo(const MapRect& r, std::ostream* os) { *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")"; }

namespace {

void ExpectNear(const AreaFractions& a, const AreaFractions& b, const std::string& row) {
  EXPECT_NEAR(a.left, b.left, 1e-6) << row;
  EXPECT_NEAR(a.top, b.top, 1e-6) << row;
  EXPECT_NEAR(a.right, b.right, 1e-6) << row;
  EXPECT_NEAR(a.bottom, b.bottom, 1e-6) << row;
}

DisplayInfo Display(int x, int y, int w, int h) {
  DisplayInfo d;
  d.x = x, d.y = y, d.width = w, d.height = h;
  return d;
}

TEST(Orientation, EachAngleShowsTheStoredAreaTurnedAndComesBack) {
  const AreaFractions stored{0.1f, 0.2f, 0.6f, 0.9f};  // L, T, R, B
  struct Row {
    int angle;
    AreaFractions shown;
  } rows[] = {
      {0, {0.1f, 0.2f, 0.6f, 0.9f}},
      {90, {1 - 0.9f, 0.1f, 1 - 0.2f, 0.6f}},
      {180, {1 - 0.6f, 1 - 0.9f, 1 - 0.1f, 1 - 0.2f}},
      {270, {0.2f, 1 - 0.6f, 0.9f, 1 - 0.1f}},
      {45, {0.1f, 0.2f, 0.6f, 0.9f}},  // any other angle counts as 0
  };
  for (const Row& r : rows) {
    const std::string name = "angle " + std::to_string(r.angle);
    ExpectNear(StoredToDisplayed(stored, r.angle), r.shown, name);
    ExpectNear(DisplayedToStored(StoredToDisplayed(stored, r.angle), r.angle), stored, name + " round trip");
  }
}

TEST(Orientation, ADraggedEdgeWritesOnlyTheStoredFieldItComesFrom) {
  // A displayed edge at 0.3: which stored field receives what, per angle.
  struct Row {
    int angle, part;
    AreaFractions expect;
  } rows[] = {
      {0, kPartTop, {0, 0.3f, 1, 1}},      {90, kPartTop, {0.3f, 0, 1, 1}},
      {180, kPartTop, {0, 0, 1, 0.7f}},    {270, kPartTop, {0, 0, 0.7f, 1}},
      {0, kPartRight, {0, 0, 0.3f, 1}},    {90, kPartRight, {0, 0.7f, 1, 1}},
      {180, kPartRight, {0.7f, 0, 1, 1}},  {270, kPartRight, {0, 0, 1, 0.3f}},
      {0, kPartBottom, {0, 0, 1, 0.3f}},   {90, kPartBottom, {0, 0, 0.3f, 1}},
      {180, kPartBottom, {0, 0.7f, 1, 1}}, {270, kPartBottom, {0.7f, 0, 1, 1}},
      {0, kPartLeft, {0.3f, 0, 1, 1}},     {90, kPartLeft, {0, 0, 1, 0.7f}},
      {180, kPartLeft, {0, 0, 0.7f, 1}},   {270, kPartLeft, {0, 0.3f, 1, 1}},
  };
  for (const Row& r : rows) {
    ScreenMapCfg rec;
    rec.RotateAngle = r.angle;
    WriteDisplayedEdge(rec, r.part, {0.3f, 0.3f, 0.3f, 0.3f});
    ExpectNear(StoredTabletArea(rec), r.expect, "angle " + std::to_string(r.angle) + " part " + std::to_string(r.part));
  }
}

TEST(AreaEditKeys, DigitsPointsAndBackspaceUpToOne) {
  struct Row {
    const char* text;
    int cursor, selStart, selLength;
    unsigned vk;
    bool accepted;
    const char* after;
  } rows[] = {
      {"", 0, 0, 0, 48, true, "0"},  // 0.5 typed key by key
      {"0", 1, 1, 0, 190, true, "0."},
      {"0.", 2, 2, 0, 101, true, "0.5"},  // keypad 5
      {"", 0, 0, 0, 50, false, ""},       // 2 is greater than 1
      {"", 0, 0, 0, 49, true, "1"},
      {"1", 1, 1, 0, 110, true, "1."},  // keypad point
      {"1.", 2, 2, 0, 53, false, ""},   // 1.5
      {"0.5", 3, 3, 0, 65, false, ""},  // a letter
      {"0.5", 3, 3, 0, 37, false, ""},  // an arrow
      {"0.5", 3, 3, 0, 46, false, ""},  // Delete
      {"0.5", 3, 3, 0, 13, false, ""},  // Enter
      {"0.5", 3, 3, 0, 9, false, ""},   // Tab
      {"0.0", 1, 0, 1, 8, true, ".0"},  // the first 0 selected, then Backspace
      {"0.5", 3, 3, 0, 8, true, "0."},
      {"0", 1, 1, 0, 8, true, ""},         // empty is accepted
      {"0.5", 0, 0, 0, 8, true, "0.5"},    // Backspace at the start
      {"0.25", 4, 0, 4, 49, true, "1"},    // the whole text replaced
      {"", 0, 0, 0, 190, false, ""},       // a lone point is no number
  };
  for (const Row& r : rows) {
    const AreaKeyResult got = PredictAreaEditKey(QString::fromLatin1(r.text), r.cursor, r.selStart, r.selLength, r.vk);
    const std::string row = std::string("'") + r.text + "' vk " + std::to_string(r.vk);
    EXPECT_EQ(got.accepted, r.accepted) << row;
    if (r.accepted) EXPECT_EQ(got.text.toStdString(), r.after) << row;
  }
}

TEST(AreaEdits, ClampsAndUsableAreas) {
  struct Row {
    AreaFractions typed, clamped;
    bool usable;
  } rows[] = {
      {{0, 0, 1, 0}, {0, 0, 1, 1}, true},               // a bottom of 0 becomes 1
      {{0, 0, 0, 1}, {0, 0, 1, 1}, true},               // so does a right of 0
      {{0.2f, 0.1f, 5, 3}, {0.2f, 0.1f, 1, 1}, true},   // at most 1
      {{0.5f, 0, 0.5f, 1}, {0.5f, 0, 0.5f, 1}, false},  // empty: refused
      {{0.7f, 0, 0.3f, 1}, {0.7f, 0, 0.3f, 1}, false},  // inverted: refused
      {{0, 0.6f, 1, 0.2f}, {0, 0.6f, 1, 0.2f}, false},
      {{0.1f, 0.1f, 0.105f, 1}, {0.1f, 0.1f, 0.105f, 1}, false},
  };
  for (const Row& r : rows) {
    const AreaFractions got = ClampAreaEdits(r.typed);
    ExpectNear(got, r.clamped, "clamp");
    EXPECT_EQ(IsUsableArea(got), r.usable) << got.left << " " << got.right;
  }
  // Rotation 90: a displayed left of 0.1 is the stored bottom 0.9.
  const AreaFractions stored = DisplayedToStored(ClampAreaEdits({0.1f, 0, 1, 1}), 90);
  EXPECT_NEAR(stored.bottom, 0.9f, 1e-6);
}

TEST(ScreenCycle, TabletsPassAllScreensDisplaysDoNot) {
  struct Row {
    int current, count;
    bool penDisplay;
    int next;
  } rows[] = {
      {0, 2, false, 1},  {1, 2, false, -1}, {-1, 2, false, 0},  // tablet: 0, 1, all, 0
      {0, 2, true, 1},   {1, 2, true, 0},                       // pen display: 0, 1, 0
      {0, 1, false, -1}, {0, 1, true, 0},
      {5, 2, false, -1}, {-7, 2, false, 0},  // stored values out of range
  };
  for (const Row& r : rows)
    EXPECT_EQ(NextScreen(r.current, r.count, r.penDisplay), r.next) << r.current << " of " << r.count;
  EXPECT_EQ(ShownScreenOf(-1, 2), -1);
  EXPECT_EQ(ShownScreenOf(1, 2), 1);
  EXPECT_EQ(ShownScreenOf(2, 2), 0);
  EXPECT_EQ(ShownScreenOf(-2, 2), 0);  // never an index below -1
}

TEST(PreviewGeometry, TwoDisplaysInA600By400Widget) {
  const std::vector<DisplayInfo> displays{Display(0, 0, 1920, 1080), Display(1920, 0, 1920, 1080)};
  const MapRect bounds = BoundingRect(displays);
  EXPECT_EQ(bounds, (MapRect{0, 0, 3839, 1079}));
  const MapRect box = AllScreensBox(bounds, 600, 400);
  EXPECT_EQ(box, (MapRect{10, 0, 590, 163}));
  EXPECT_EQ(MapRectBetweenFrames({0, 0, 1919, 1079}, bounds, box), (MapRect{10, 0, 300, 163}));
  EXPECT_EQ(MapRectBetweenFrames({1920, 0, 3839, 1079}, bounds, box), (MapRect{300, 0, 590, 163}));
}

TEST(PreviewGeometry, BoundsAlwaysHoldTheOriginAndWidenLeft) {
  EXPECT_EQ(BoundingRect({Display(-1280, 0, 1280, 1024), Display(0, 0, 1920, 1080)}), (MapRect{-1280, 0, 1919, 1079}));
  EXPECT_EQ(BoundingRect({Display(100, 200, 800, 600)}), (MapRect{0, 0, 899, 799}));
  // A wide widget: the box is limited by the height left above the picture.
  EXPECT_EQ(AllScreensBox({0, 0, 1919, 1079}, 1000, 400), (MapRect{331, 0, 668, 190}));
  EXPECT_EQ(AllScreensBox({0, 0, 0, 0}, 600, 400), MapRect{});  // a degenerate desktop: no box, no division
}

TEST(PreviewGeometry, EdgesKeepFivePixelsAndMovesStayInside) {
  const MapRect r{100, 100, 200, 150};
  struct Row {
    int part, x, y;
    MapRect expect;
  } rows[] = {
      {kPartRight, 50, 0, {100, 100, 105, 150}},  // stops 5 px right of the left edge
      {kPartRight, 300, 0, {100, 100, 300, 150}},
      {kPartLeft, 199, 0, {195, 100, 200, 150}},
      {kPartTop, 0, 149, {100, 145, 200, 150}},
      {kPartBottom, 0, 90, {100, 100, 200, 105}},
      {kPartNone, 0, 0, {100, 100, 200, 150}},
  };
  for (const Row& row : rows) EXPECT_EQ(DragEdge(r, row.part, row.x, row.y), row.expect) << "part " << row.part;
  const MapRect limits{0, 0, 300, 200};
  EXPECT_EQ(MoveWithin(r, -500, 0, limits), (MapRect{0, 100, 100, 150}));
  EXPECT_EQ(MoveWithin(r, 500, 500, limits), (MapRect{200, 150, 300, 200}));
  EXPECT_EQ(MoveWithin({0, 0, 400, 50}, 10, 0, limits), (MapRect{0, 0, 400, 50}));  // wider than the limits
  EXPECT_EQ(CutToLimits({-5, 10, 350, 220}, limits), (MapRect{0, 10, 300, 200}));
}

TEST(PreviewGeometry, RatioFitsAndEdgeDragsKeepTheScreensProportions) {
  const MapRect active{0, 0, 199, 99};
  const MapRect screen16x9{0, 0, 160, 90};
  // The largest 16:9 rectangle inside a 200 x 100 area, centred, never past it.
  EXPECT_EQ(FitRectToRatio(active, active, screen16x9), (MapRect{11, 0, 187, 99}));
  // A left-edge drag sets the height from the width, about the old centre.
  const MapRect dragged = KeepRatioOnEdgeDrag(active, {40, 10, 199, 90}, screen16x9, kPartLeft);
  EXPECT_EQ(dragged.right - dragged.left + 1, 160);
  EXPECT_EQ(dragged.bottom - dragged.top + 1, 90);
  // A step that passes the bottom is put against it.
  EXPECT_EQ(KeepRatioOnEdgeDrag(active, {0, 50, 177, 99}, screen16x9, kPartRight).bottom, 99);
  EXPECT_EQ(KeepRatioOnEdgeDrag(active, {1, 2, 3, 4}, screen16x9, kPartInside), (MapRect{1, 2, 3, 4}));
}

TEST(PreviewGeometry, TurningIsClockwiseAndFractionsRoundTrip) {
  // RotateAngle 90 turns by -90: a point right of the centre goes below it.
  EXPECT_EQ(TurnPoint(100, 100, {150, 100}, -90), QPoint(100, 150));
  EXPECT_EQ(TurnPoint(100, 100, {150, 100}, 0), QPoint(150, 100));
  // Full-width areas read back as 1, not w / (w + 1).
  const MapRect frame{20, 30, 220, 130};
  for (const AreaFractions& f : {AreaFractions{0, 0, 1, 1}, AreaFractions{0.25f, 0.5f, 0.75f, 1}})
    ExpectNear(FractionsOf(FractionRect(frame, f), frame), f, "round trip");
}

TEST(CalibrationTargets, FullHdAtEachRotation) {
  struct Row {
    int angle;
    int xs[3], ys[3];
  } rows[] = {
      {0, {159, 959, 1759}, {149, 539, 929}},
      {180, {159, 959, 1759}, {149, 539, 929}},
      {90, {267, 960, 1653}, {89, 539, 989}},
      {270, {267, 960, 1653}, {89, 539, 989}},
  };
  for (const Row& r : rows) {
    const std::vector<QPoint> t = CalibrationTargets(1920, 1080, r.angle);
    ASSERT_EQ(t.size(), 9u);
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(t[i].x(), r.xs[i % 3]) << "angle " << r.angle << " target " << i;
      EXPECT_EQ(t[i].y(), r.ys[i / 3]) << "angle " << r.angle << " target " << i;
    }
  }
  for (const QPoint& p : CalibrationTargets(1920, 1080, 45)) EXPECT_EQ(p, QPoint(0, 0));
}

TEST(CalibrationTargets, TheCoveredRectangleStaysOnItsScreen) {
  const std::vector<DisplayInfo> displays{Display(0, 0, 1920, 1080), Display(1920, 0, 1280, 1024)};
  // Right and bottom one past the screen (a width added to the left edge).
  EXPECT_EQ(CalibrationRect({0, 0, 1920, 1080}, displays), (MapRect{0, 0, 1919, 1079}));
  EXPECT_EQ(CalibrationRect({1920, 0, 3200, 1024}, displays), (MapRect{1920, 0, 3199, 1023}));
  EXPECT_EQ(CalibrationRect({0, 0, 1919, 1079}, displays), (MapRect{0, 0, 1919, 1079}));
  EXPECT_EQ(CalibrationRect({5, 5, 50, 50}, displays), (MapRect{5, 5, 50, 50}));  // no such screen: as given
}

}  // namespace
}  // namespace penpanel
