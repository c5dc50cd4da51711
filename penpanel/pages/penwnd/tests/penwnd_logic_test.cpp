// The precise-mode area and the pen data window's arithmetic.

#include "penpanel/pages/penwnd/penwnd_logic.h"

#include "foundation/json_helpers.h"

#include <gtest/gtest.h>

namespace penpanel {
namespace {

// Uses EXPECT rather than ASSERT because an ASSERT macro returns without a value, which a function
// returning Json::Value can't do. Text that fails to parse marks the test failed and prints the
// text.
Json::Value J(const char* text) {
  Json::Value v;
  EXPECT_TRUE(foundation::json::Parse(text, v)) << text;
  return v;
}

// The size is cut to whole pixels, not rounded: level 2 scales by 0.65f, a little under 0.65, so
// 1920 gives 1247.99 and then 1247, not 1248. The rest is split around the centred cursor: (1920 -
// 1247) / 2 = 336.5, expected as 336. Levels 0 and -3 act as level 1, and level 9 as level 5.
TEST(PreciseArea, LevelsOnAFullHdScreen) {
  const QRect screen(0, 0, 1920, 1080);
  struct Case {
    int level;
    int w, h, left, top;
  } cases[] = {
      {1, 1536, 864, 192, 108}, {2, 1247, 701, 336, 189}, {3, 960, 540, 480, 270},
      {4, 671, 377, 624, 351},  {5, 384, 216, 768, 432},  {0, 1536, 864, 192, 108},
      {-3, 1536, 864, 192, 108}, {9, 384, 216, 768, 432},
  };
  for (const Case& c : cases) {
    const PreciseArea a = ComputePreciseArea(c.level, screen, QPoint(960, 540));
    EXPECT_EQ(a.width, c.w) << c.level;
    EXPECT_EQ(a.height, c.h) << c.level;
    EXPECT_EQ(a.left, c.left) << c.level;
    EXPECT_EQ(a.top, c.top) << c.level;
  }
  // The fractions are edges divided by the screen size, 480 / 1920 = 0.25 and 192 / 1920 = 0.1f,
  // so they can be compared exactly.
  const PreciseArea l3 = ComputePreciseArea(3, screen, QPoint(960, 540));
  EXPECT_EQ(l3.fLeft, 0.25f);
  EXPECT_EQ(l3.fRight, 0.75f);
  EXPECT_EQ(l3.fTop, 0.25f);
  EXPECT_EQ(l3.fBottom, 0.75f);
  const PreciseArea l1 = ComputePreciseArea(1, screen, QPoint(960, 540));
  EXPECT_EQ(l1.fLeft, 0.1f);
  EXPECT_EQ(l1.fRight, 0.9f);
  EXPECT_EQ(l1.fTop, 0.1f);
  EXPECT_EQ(l1.fBottom, 0.9f);
  EXPECT_EQ(PreciseAreaScale(2), 0.65f);
  // Pins the reason for the 1247 above: the float scale must stay just below the decimal 0.65.
  EXPECT_LT(double(PreciseAreaScale(2)), 0.65);
}

TEST(PreciseArea, CursorKeepsItsRelativePlace) {
  // At the screen's first pixel the area starts there.
  const PreciseArea corner = ComputePreciseArea(3, QRect(0, 0, 1920, 1080), QPoint(0, 0));
  EXPECT_EQ(corner.left, 0);
  EXPECT_EQ(corner.top, 0);
  EXPECT_EQ(corner.fLeft, 0.0f);
  EXPECT_EQ(corner.fTop, 0.0f);
  // A second screen to the right: edges are relative to that screen.
  const PreciseArea right = ComputePreciseArea(3, QRect(1920, 0, 1280, 1024), QPoint(1920 + 1279, 1023));
  EXPECT_EQ(right.width, 640);
  EXPECT_EQ(right.height, 512);
  EXPECT_EQ(right.left, 639);
  EXPECT_LE(right.fRight, 1.0f);
  EXPECT_LE(right.fBottom, 1.0f);
  // A screen without a size gives an empty area.
  EXPECT_EQ(ComputePreciseArea(3, QRect(), QPoint()).width, 0);
}

TEST(PenDataWnd, SizeFromTheProgramFile) {
  // Sizes are held between 200 x 350 and 16384. A missing or non-integer member drops the whole
  // entry, so a good W of 400 without H still gives 1000 x 700.
  struct Case {
    const char* ini;
    int w, h;
  } cases[] = {
      {R"({"PrimaryPenDataWndSize": {"W": 400, "H": 500}})", 400, 500},
      {R"({"PrimaryPenDataWndSize": {"W": 100, "H": 100}})", 200, 350},
      {R"({"PrimaryPenDataWndSize": {"W": 400}})", 1000, 700},
      {R"({"PrimaryPenDataWndSize": {"W": "400", "H": 500}})", 1000, 700},
      {R"({"PrimaryPenDataWndSize": [400, 500]})", 1000, 700},
      {R"({"16KTo8K": false})", 1000, 700},
      {R"({"PrimaryPenDataWndSize": {"W": 99999999, "H": 500}})", 16384, 500},
      {"[]", 1000, 700},
  };
  for (const Case& c : cases) EXPECT_EQ(PenDataWndSize(J(c.ini)), QSize(c.w, c.h)) << c.ini;
  EXPECT_EQ(ReadPenDataWndSize("/nonexistent/WintabMapMode.ini"), QSize(1000, 700));
}

TEST(PenDataWnd, SampleTextAndBar) {
  const Json::Value hover = J(R"({"MaxX":1,"MaxY":1,"MaxP":8191,"X":10,"Y":20,"P":0,"AngleX":-3,"AngleY":4,"PenID":2})");
  EXPECT_EQ(PenDataText(hover),
            QStringLiteral("角度X=-3\n角度Y=4\nX坐标=10\nY坐标=20\n压力=0\n笔ID=2\n状态:悬空"));
  // A sample with only a pressure still gets a state line; any pressure above 0 counts as contact.
  EXPECT_TRUE(PenDataText(J(R"({"P":1})")).endsWith(QStringLiteral("状态:接触")));
  // The bar runs from 0 to 300: 4096 / 8191 * 300 is 150.02, shown as 150. A maximum of 0 or less
  // gives 0 instead of a division, and pressures outside the range are clamped.
  struct Case {
    const char* sample;
    int bar;
  } cases[] = {
      {R"({"P":4096,"MaxP":8191})", 150}, {R"({"P":8191,"MaxP":8191})", 300}, {R"({"P":0,"MaxP":8191})", 0},
      {R"({"P":5,"MaxP":0})", 0},         {R"({"P":5,"MaxP":-1})", 0},       {R"({"P":9000,"MaxP":8191})", 300},
      {R"({"P":-5,"MaxP":8191})", 0},     {R"({"P":"x","MaxP":8191})", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PressureBarValue(PressureFraction(J(c.sample))), c.bar) << c.sample;
}

TEST(PenDataWnd, GraphCapacityAndGrid) {
  EXPECT_EQ(GraphCapacity(400), 116);
  // A negative width gives a fixed count, and a width too small for the margins still leaves room
  // for one sample.
  EXPECT_EQ(GraphCapacity(-1), 310);
  EXPECT_EQ(GraphCapacity(10), 1);
  // 500 high: c = 480, ten steps of 48 from the base line at 495.
  const std::vector<int> ys = GraphGridYs(500);
  // Stops the test here if the count is wrong, since the loop indexes ten entries.
  ASSERT_EQ(ys.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ys[i], 495 - 48 * (i + 1));
  // 173 high: c = 153, steps of 15 and the three spare pixels on the first three lines.
  const std::vector<int> odd = GraphGridYs(173);
  const int expect[] = {152, 136, 120, 105, 90, 75, 60, 45, 30, 15};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(odd[i], expect[i]) << i;
}

}  // namespace
}  // namespace penpanel
