#include "penpanel/pages/expresskeys/express_key_rules.h"

#include "penpanel/model/device_desc.h"

#include <gtest/gtest.h>

namespace penpanel {
namespace {

TEST(ExpressKeyRules, BatteryPictureByRate) {
  const struct {
    int rate;
    const char* name;
  } rows[] = {{100, "battery_100.png"}, {95, "battery_100.png"}, {90, "battery_100.png"}, {89, "battery_80.png"},
              {10, "battery_10.png"},   {5, "battery_0.png"},    {0, "battery_0.png"},    {-10, "battery_0.png"},
              {150, "battery_100.png"}, {109, "battery_100.png"}};
  for (const auto& r : rows) EXPECT_EQ(BatteryImageName(r.rate), QString::fromLatin1(r.name)) << r.rate;
}

TEST(ExpressKeyRules, KeyItemRectIsCentredOnTheKeyWithInclusiveEdges) {
  // Key rectangle 20,40-90,80: centre 55,60; a 41 x 60 state picture gives half sizes 20 and 10.
  const QRect r = KeyItemRect(LayoutRect{20, 40, 90, 80}, 41, 60);
  EXPECT_EQ(r, QRect(QPoint(35, 50), QPoint(75, 70)));
  EXPECT_EQ(r.width(), 41);
  EXPECT_EQ(r.height(), 21);
  // Odd sums truncate toward zero; an empty picture is a 1 x 1 item at the centre.
  EXPECT_EQ(KeyItemRect(LayoutRect{-3, 0, 0, 3}, 0, 0), QRect(QPoint(-1, 1), QPoint(-1, 1)));
}

TEST(ExpressKeyRules, WhichHardKeysGetItems) {
  const struct {
    uint32_t func;
    bool tablet, padA, padB;
  } rows[] = {
      {0, true, true, true},
      {0x10000, false, true, true},
      {0x20000, false, true, true},
      {0x40000000, false, false, false},
      {0x80000000, false, false, false},
      {0x20000000, true, true, true},
      {0x1, true, true, true},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(HardKeyGetsItem(KeyPage::Tablet, r.func), r.tablet) << std::hex << r.func;
    EXPECT_EQ(HardKeyGetsItem(KeyPage::PadA, r.func), r.padA) << std::hex << r.func;
    EXPECT_EQ(HardKeyGetsItem(KeyPage::PadB, r.func), r.padB) << std::hex << r.func;
  }
}

TEST(ExpressKeyRules, ItemStatesFollowTheOptionBits) {
  const ItemState on{true, true}, off{false, false}, groupKey{false, true};
  const struct {
    KeyPage page;
    int kind;
    uint32_t func, opts;
    ItemState want;
  } rows[] = {
      {KeyPage::Tablet, kItemHardKey, 0, 0x1, on},
      {KeyPage::Tablet, kItemHardKey, 0, 0x6, off},
      {KeyPage::Tablet, kItemHardKey, kFuncGroupKey, 0x0, groupKey},
      {KeyPage::Tablet, kItemSoftKey, 0, 0x2, on},
      {KeyPage::Tablet, kItemSoftKey, 0, 0x5, off},
      {KeyPage::Tablet, kItemDial, 0, 0x4, on},
      {KeyPage::Tablet, kItemDial, 0, 0x1, off},
      // The keypads' dials follow the hard-key bit.
      {KeyPage::PadA, kItemDial, 0, 0x1, on},
      {KeyPage::PadA, kItemDial, 0, 0x4, off},
      {KeyPage::PadB, kItemDial, 0, 0x1, on},
      {KeyPage::PadB, kItemHardKey, kFuncGroupKey, 0x1, groupKey},
      {KeyPage::PadB, kItemHardKey, 0x10000, 0x0, off},
  };
  for (size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(KeyItemState(rows[i].page, rows[i].kind, rows[i].func, rows[i].opts), rows[i].want) << "row " << i;
}

TEST(ExpressKeyRules, TipSizeAndPlace) {
  EXPECT_EQ(KeyTipSize(KeyPage::Tablet, 100).width, 130);
  EXPECT_FALSE(KeyTipSize(KeyPage::Tablet, 500).elide);
  EXPECT_EQ(KeyTipSize(KeyPage::Tablet, 501).width, 530);
  EXPECT_TRUE(KeyTipSize(KeyPage::Tablet, 501).elide);
  EXPECT_EQ(KeyTipSize(KeyPage::PadA, 100).width, 120);
  EXPECT_EQ(KeyTipSize(KeyPage::PadB, 900).width, 520);
  // Right of the key, 20 px away (5 on the keypads), vertically centred.
  EXPECT_EQ(KeyTipPos(KeyPage::Tablet, {100, 50}, {40, 20}, 130, 28, 1000), QPoint(160, 46));
  EXPECT_EQ(KeyTipPos(KeyPage::PadA, {100, 50}, {40, 21}, 130, 28, 1000), QPoint(145, 47));
  // Past the page's right edge it opens to the left of the key.
  EXPECT_EQ(KeyTipPos(KeyPage::Tablet, {900, 50}, {40, 20}, 130, 28, 1000), QPoint(765, 46));
  EXPECT_EQ(KeyTipPos(KeyPage::Tablet, {809, 0}, {40, 28}, 130, 28, 1000), QPoint(869, 0));
  EXPECT_EQ(KeyTipPos(KeyPage::Tablet, {810, 0}, {40, 28}, 130, 28, 1000), QPoint(675, 0));
}

TEST(ExpressKeyRules, WheelOptionGoesOffForPlainOrMissingFirstDial) {
  EXPECT_TRUE(WheelOptionOff(false, 0));
  EXPECT_TRUE(WheelOptionOff(true, 4));
  EXPECT_FALSE(WheelOptionOff(true, 2));
  EXPECT_FALSE(WheelOptionOff(true, 64));
}

TEST(ExpressKeyRules, RotationChoice) {
  const int rows[][2] = {{0, 0},     {90, 90},   {-90, 90}, {180, 180}, {-180, 180},
                         {270, 270}, {-270, 270}, {45, 0},   {360, 0},   {91, 0}};
  for (const auto& r : rows) EXPECT_EQ(RotateChoiceAngle(r[0]), r[1]) << r[0];
}

TEST(ExpressKeyRules, TurnedPointsAndItems) {
  // Counter-clockwise on the screen: a point right of the centre moves above it.
  EXPECT_EQ(TurnPoint({10, 0}, 0, 0, 90), QPoint(0, -10));
  EXPECT_EQ(TurnPoint({10, 0}, 0, 0, 180), QPoint(-10, 0));
  EXPECT_EQ(TurnPoint({10, 0}, 0, 0, 270), QPoint(0, 10));
  EXPECT_EQ(TurnPoint({13, 7}, 5, 5, 0), QPoint(13, 7));
  // Single-precision cosines are not exactly 0 or -1: results truncate toward zero.
  EXPECT_EQ(TurnPoint({1000, 640}, 500, 320, 90), QPoint(819, -180));
  EXPECT_EQ(TurnPoint({1000, 640}, 500, 320, 180), QPoint(0, 1));
  // The item at 35,50-75,70 on a 1000 x 640 picture, moved onto the turned picture.
  const QRect item(QPoint(35, 50), QPoint(75, 70));
  const struct {
    int angle;
    QRect want;
  } rows[] = {
      {0, item},
      {90, QRect(QPoint(50, 925), QPoint(70, 965))},
      {180, QRect(QPoint(925, 568), QPoint(965, 588))},
      {270, QRect(QPoint(570, 35), QPoint(590, 75))},
  };
  for (const auto& r : rows) EXPECT_EQ(TurnedItemRect(item, 1000, 640, r.angle), r.want) << r.angle;
}

TEST(ExpressKeyRules, PicturesFitTheKeyArea) {
  EXPECT_DOUBLE_EQ(FitScale(600, 400, 720, 452), 1.0);  // never enlarged
  EXPECT_DOUBLE_EQ(FitScale(1000, 640, 720, 452), 452.0 / 640);
  EXPECT_DOUBLE_EQ(FitScale(1000, 640, 500, 452), 0.5);
  EXPECT_DOUBLE_EQ(FitScale(0, 640, 500, 452), 1.0);
  EXPECT_EQ(ScaleRect(QRect(35, 50, 41, 21), 1.0), QRect(35, 50, 41, 21));
  EXPECT_EQ(ScaleRect(QRect(35, 50, 41, 21), 0.5), QRect(18, 25, 21, 11));
  EXPECT_EQ(ScaleRect(QRect(0, 0, 1, 1), 0.1), QRect(0, 0, 1, 1));
}

TEST(ExpressKeyRules, KeyGroupsWrapBothWays) {
  const struct {
    int from;
    bool up;
    int page, keypad;
  } rows[] = {
      {0, true, 1, 5}, {4, true, 5, 3}, {5, true, 0, 4}, {7, true, 0, 4},
      {0, false, 5, 1}, {5, false, 4, 0}, {-2, false, 5, 1}, {2, false, 1, 3}, {9, false, 4, 0},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(PageGroupStep(r.from, r.up), r.page) << r.from << r.up;
    EXPECT_EQ(KeypadGroupStep(r.from, r.up), r.keypad) << r.from << r.up;
  }
}

TEST(ExpressKeyRules, SleepTimeTexts) {
  const char* rows[] = {"无", "15mins", "30mins", "1hr", "1.5hr", "2hr"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(SleepTimeText(i), QString::fromUtf8(rows[i]));
  EXPECT_EQ(SleepTimeText(-1), QStringLiteral("15mins"));
}

TEST(ExpressKeyRules, KeyTextsObject) {
  const Json::Value v = KeyTextsJson(2, 1700000000123LL, 3, QStringLiteral("组一"),
                                     {QStringLiteral("Ctrl+C"), QString(), QStringLiteral("橡皮")});
  EXPECT_EQ(v["Type"].asInt(), 2);
  EXPECT_TRUE(v["Time"].isInt64());
  EXPECT_EQ(v["Time"].asInt64(), 1700000000123LL);
  EXPECT_EQ(v["GroupNum"].asInt(), 3);
  EXPECT_EQ(v["GroupName"].asString(), "组一");
  ASSERT_TRUE(v["KeyText"].isArray());
  ASSERT_EQ(v["KeyText"].size(), 3u);
  EXPECT_EQ(v["KeyText"][1].asString(), "");
  EXPECT_EQ(v["KeyText"][2].asString(), "橡皮");
}

TEST(ExpressKeyRules, ForegroundChangeDetector) {
  ForegroundChange f;
  EXPECT_TRUE(f.Update(QString()));  // the first tick always sends
  EXPECT_FALSE(f.Update(QStringLiteral("  ")));
  EXPECT_TRUE(f.Update(QStringLiteral("/usr/bin/krita")));
  EXPECT_FALSE(f.Update(QStringLiteral(" /usr/bin/krita ")));
  EXPECT_TRUE(f.Update(QStringLiteral("/usr/bin/gimp")));
  EXPECT_EQ(f.Last(), QStringLiteral("/usr/bin/gimp"));
}

}  // namespace
}  // namespace penpanel
