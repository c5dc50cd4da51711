/*
 * Feeds small hand-written tables to ZTabletDesc and checks how it turns them into capability
 * records, layouts and answers about the pen's position. The cfg text says what a model can do,
 * the layout text where its keys lie, and some results need both: the number of soft key cells
 * comes from the first, their place from the second. Positions are given in tablet units and
 * scaled to the work area before they are compared with the cells. The last tests show that
 * damaged tables lead to defaults or "not found" and not to exceptions.
 */
#include "penhost/settings/tablet_desc.h"

#include "penhost/settings/key_func.h"

#include <gtest/gtest.h>

namespace ps = penhost::settings;

namespace {

// ABC_T0 contradicts itself on purpose, with no dials but a dial configuration, and P01 is a pen
// entry without any numbers.
constexpr const char* kCfg = R"({
  "ABC_M123": {"LCD": true, "isMonitor": true, "battery": "yes", "hkeyNum": 8, "skeyNum": 4,
               "PenKeyCount": 2, "mkeyNum": 2, "penModel": "P01", "ProductName": "\u753b\u677f",
               "Multimedia": {"KeyCount": 2, "Key0": {"KeyCode": 40, "EKInfo": {"EKFunc": 16, "Multimedia": 1}},
                              "Key1": {"KeyCode": 41, "EKInfo": {"EKFunc": 16, "Multimedia": 2}}},
               "MKeyConfig": {"MKey0": {"FuncGroupCount": 4, "MKeyType": 4},
                              "MKey1": {"FuncGroupCount": 4, "MKeyType": 4}}},
  "ABC_T0": {"mkeyNum": 0, "MKeyConfig": {"MKey0": {"FuncGroupCount": 2, "MKeyType": 1}}, "skeyNum": 0},
  "P01": {"mkeyNum": null}
})";

// The odd entries each serve a test: KeyCode0 257 doesn't fit in eight bits, code 7 belongs to an
// express key and to a dial, the HKeys numbers have gaps, and two pens share PenID 3.
constexpr const char* kLayout = R"({
  "ABC_M123": {"Size": {"width": 800, "height": 500},
               "WorkArea": {"Pos": {"left": 10, "top": 40, "right": 113, "bottom": 300}},
               "SKeyArea": {"Pos": {"left": 0, "top": 0, "right": 100, "bottom": 20}},
               "HKeys": {"key0": {"Pos": {"left": 1, "top": 2, "right": 3, "bottom": 4}, "KeyCode0": 257, "Name": "K0"},
                         "key1": {"KeyCode0": 2}, "key5": {"KeyCode0": 7, "FuncType": 1},
                         "key50": {"KeyCode0": 9}},
               "MKeys": {"key0": {"KeyCode0": 20, "KeyCode1": 7}, "key1": {"KeyCode0": 21, "KeyCode1": 22}}},
  "ABC_T0": {"WorkArea": {"Pos": {"left": 0, "top": 0, "right": 200, "bottom": 100}},
             "SKeyArea": {"Pos": {"left": 0, "top": 0, "right": 100, "bottom": 20}}},
  "NOAREA": {"Size": {"width": 10, "height": 10}},
  "PenB": {"PenID": 3, "HKeys": {"key0": {"FuncType": 0}, "key2": {"FuncType": 3}}},
  "PenA": {"PenID": 3, "HKeys": {"key1": {"FuncType": 3}}},
  "PenC": {"PenID": 4, "Size": {"width": 1, "height": 1}}
})";

class TabletDescTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(desc.LoadTabletCfgText(kCfg));
    // The layout gets a trailing zero byte and the cfg text does not; the loaders must cope with
    // both forms.
    ASSERT_TRUE(desc.LoadTabletLayoutText(std::string(kLayout) + '\0'));
  }
  ps::ZTabletDesc desc;
};

TEST_F(TabletDescTest, CapabilityRecordByAnyCase) {
  ps::ZDevCfgInfo info;
  ASSERT_TRUE(desc.GetDevCfgInfo("abc_m123", info));
  EXPECT_TRUE(info.LCD);
  EXPECT_TRUE(info.isMonitor);
  EXPECT_FALSE(info.battery);  // a string is no boolean
  EXPECT_EQ(info.hkeyNum, 8);
  EXPECT_EQ(info.penModel, "P01");
  EXPECT_EQ(info.ProductName, "\u753b\u677f");
  EXPECT_EQ(info.MKeys, (std::vector<ps::ZMKeyConfig>{{4, 4}, {4, 4}}));

  ps::ZKeyFunc func;
  // The search goes by KeyCode, not by the number in the member name: 41 is found in Key1.
  ASSERT_TRUE(info.FindMultimediaKey(41, func));
  EXPECT_EQ(func.Multimedia, 2);
  EXPECT_FALSE(info.FindMultimediaKey(42, func));

  ASSERT_TRUE(desc.GetDevCfgInfo("ABC_T0", info));
  EXPECT_TRUE(info.MKeys.empty());  // mkeyNum 0 whatever MKeyConfig holds
}

TEST_F(TabletDescTest, PenModelEntryIsFoundAsZeros) {
  ps::ZDevCfgInfo info;
  // A value left over from earlier use must not survive a successful lookup, which resets the
  // record, whereas a failed lookup leaves it alone.
  info.hkeyNum = 99;
  ASSERT_TRUE(desc.GetDevCfgInfo("p01", info));
  EXPECT_EQ(info.hkeyNum, 0);
  EXPECT_EQ(info.mkeyNum, 0);
  info.hkeyNum = 5;
  EXPECT_FALSE(desc.GetDevCfgInfo("XYZ_NONE", info));
  EXPECT_EQ(info.hkeyNum, 5);  // untouched
}

TEST_F(TabletDescTest, LayoutKeysAndSoftKeyCells) {
  ps::ZTabletLayout layout;
  ASSERT_TRUE(desc.LoadLayoutOfDev("Abc_M123", layout));
  EXPECT_EQ(layout.width, 800);
  // The gap between key1 and key5 doesn't end the search, and index keeps the number from the
  // name, so position 2 in the list holds index 5.
  ASSERT_EQ(layout.hkeys.size(), 3u);  // key50 is never read
  EXPECT_EQ(layout.hkeys[0].index, 0);
  EXPECT_EQ(layout.hkeys[0].KeyCode0, 1);  // low eight bits of 257
  EXPECT_EQ(layout.hkeys[0].rect, (ps::ZRect{1, 2, 3, 4}));
  EXPECT_EQ(layout.hkeys[2].index, 5);
  ASSERT_EQ(layout.skeys.size(), 4u);
  // The strip takes its height of 20 from SKeyArea but its place and width from the work area: 113
  // - 10 = 103 columns in 4 cells give 25 each with 3 left over, so the widths are 26, 26, 26 and
  // 25. The rows run from 40 to 60.
  const int32_t lefts[] = {10, 36, 62, 88}, rights[] = {36, 62, 88, 113};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(layout.skeys[i].rect, (ps::ZRect{lefts[i], 40, rights[i], 60})) << "cell " << i;
    EXPECT_EQ(layout.skeys[i].index, -1);
  }
  ASSERT_TRUE(desc.LoadLayoutOfDev("ABC_T0", layout));
  ASSERT_EQ(layout.skeys.size(), 1u);  // skeyNum 0 is one cell
  EXPECT_EQ(layout.skeys[0].rect, (ps::ZRect{0, 0, 200, 20}));
  // P01 has a cfg entry but no layout, and the first doesn't make up for the second.
  EXPECT_FALSE(desc.LoadLayoutOfDev("P01", layout));
}

// 11 rows in 3 parts give 3 each with 2 left over, so the heights are 4, 4 and 3. The cells meet
// without a gap and end exactly at the bottom edge.
TEST_F(TabletDescTest, SplitGivesLeadingCellsTheRemainder) {
  auto cells = ps::SplitRectVert({0, 0, 10, 11}, 3);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0], (ps::ZRect{0, 0, 10, 4}));
  EXPECT_EQ(cells[1], (ps::ZRect{0, 4, 10, 8}));
  EXPECT_EQ(cells[2], (ps::ZRect{0, 8, 10, 11}));
}

TEST_F(TabletDescTest, KeyCodeResolvesExpressKeyBeforeDial) {
  ps::ZKeyItem item;
  // Code 7 is KeyCode0 of express key 5 and also KeyCode1 of dial 0; the express key wins.
  ASSERT_TRUE(desc.GetLayoutKeyName("ABC_M123", 7, item));
  EXPECT_EQ(item.index, 5);
  EXPECT_EQ(item.FuncType, 1);
  // 22 is the second code of dial 1. The whole dial is returned, so its KeyCode0 is 21 and the
  // caller has to compare codes to know which one matched.
  ASSERT_TRUE(desc.GetLayoutKeyName("ABC_M123", 22, item));
  EXPECT_EQ(item.KeyCode0, 21);
  EXPECT_FALSE(desc.GetLayoutKeyName("ABC_M123", 99, item));
  EXPECT_FALSE(desc.GetLayoutKeyName("NONE", 7, item));
}

// The tablet range equals the work area's size, so scaling only adds the offset of 10 and 40. x 25
// becomes 35, inside cell 0, and x 26 becomes 36, which already belongs to cell 1 because right
// edges are exclusive. y 20 becomes 60, below the strip, hence -1. x 200 is level with the strip
// but past its last cell, hence -2.
TEST_F(TabletDescTest, SoftKeyUnderPen) {
  // Work area 10..113 x 40..300 mapped from a tablet of 103 x 260 units.
  struct Case { int64_t x, y; int want; } cases[] = {
      {0, 0, 0}, {25, 0, 0}, {26, 0, 1}, {102, 19, 3}, {50, 20, -1}, {200, 0, -2}};
  for (const auto& c : cases)
    EXPECT_EQ(desc.FindSoftKeyAt("ABC_M123", c.x, c.y, 103, 260), c.want) << c.x << "," << c.y;
  EXPECT_EQ(desc.FindSoftKeyAt("ABC_M123", 0, 0, 0, 0), -1);  // no range, no division
  EXPECT_EQ(desc.FindSoftKeyAt("NONE", 0, 0, 100, 100), -1);
}

// Cells split from one strip leave no gaps, so this layout is built by hand. -2 means level with
// the soft keys but on none of them, and -1 not level with them at all.
TEST(TabletLayoutTest, PenBetweenSoftKeysIsMinusTwo) {
  ps::ZTabletLayout layout;
  layout.workArea = {0, 0, 100, 100};
  layout.skeys.push_back({{0, 0, 40, 20}, {}, -1, "", 0, 0, 0});
  layout.skeys.push_back({{60, 0, 100, 20}, {}, -1, "", 0, 0, 0});
  EXPECT_EQ(ps::FindSoftKeyIn(layout, 50, 10, 100, 100), -2);
  EXPECT_EQ(ps::FindSoftKeyIn(layout, 60, 10, 100, 100), 1);
  EXPECT_EQ(ps::FindSoftKeyIn(layout, 50, 20, 100, 100), -1);
}

// Row 76 maps to 76 * 260 / 1000 = 19.76, still within the 20 rows, and row 77 to 20.02, just past
// them.
TEST_F(TabletDescTest, OutsideSoftKeyBand) {
  // The strip is 20 of the work area's 260 rows: the band is the tablet's top 77 of 1000 rows.
  EXPECT_FALSE(desc.IsPenOutsideSoftKeys(500, 0, "ABC_M123", 1000, 1000));
  EXPECT_FALSE(desc.IsPenOutsideSoftKeys(500, 76, "ABC_M123", 1000, 1000));
  EXPECT_TRUE(desc.IsPenOutsideSoftKeys(500, 77, "ABC_M123", 1000, 1000));
  EXPECT_TRUE(desc.IsPenOutsideSoftKeys(1000, 1000, "ABC_M123", 1000, 1000));  // the maximum is on the tablet
  EXPECT_TRUE(desc.IsPenOutsideSoftKeys(0, 0, "NOAREA", 1000, 1000));  // no work area, no band
  // An unknown model answers false, the opposite of a known one without a work area, so false
  // alone doesn't prove that the pen is on a soft key.
  EXPECT_FALSE(desc.IsPenOutsideSoftKeys(0, 0, "NONE", 1000, 1000));
}

// The index is that of the key with FuncType 3: key1 in PenA, where PenB would give 2. PenC has no
// keys and id 9 no layout, and both give -1.
TEST_F(TabletDescTest, PenKeyIndexFromFirstPenLayoutByName) {
  EXPECT_EQ(desc.GetPenKeyIndex(3), 1);  // PenA sorts before PenB
  EXPECT_EQ(desc.GetPenKeyIndex(4), -1);
  EXPECT_EQ(desc.GetPenKeyIndex(9), -1);
}

// Covers text that breaks off, valid JSON that isn't an object, and a folder that doesn't exist.
// After failed loads the object stays usable, and its queries report nothing found.
TEST(TabletDescLoadTest, BadTablesFindNothing) {
  ps::ZTabletDesc desc;
  EXPECT_FALSE(desc.LoadTabletCfgText("{\"A_B\": {"));
  EXPECT_FALSE(desc.LoadTabletLayoutText("[1, 2]"));
  EXPECT_FALSE(desc.LoadTabletCfg("/nonexistent"));
  ps::ZDevCfgInfo info;
  EXPECT_FALSE(desc.GetDevCfgInfo("A_B", info));
  EXPECT_EQ(desc.FindSoftKeyAt("A_B", 1, 1, 10, 10), -1);
  EXPECT_EQ(desc.GetPenKeyIndex(0), -1);
}

// JsonCpp throws when a member is asked of a number, string or array, so each level has to be
// checked before it is read.
TEST(TabletDescLoadTest, WronglyTypedMembersReadAsDefaults) {
  ps::ZTabletDesc desc;
  ASSERT_TRUE(desc.LoadTabletCfgText(
      R"({"X_Y": {"hkeyNum": "8", "mkeyNum": 2000000000, "MKeyConfig": [1], "Multimedia": {"KeyCount": 3, "Key0": 5}}})"));
  ASSERT_TRUE(desc.LoadTabletLayoutText(
      R"({"X_Y": {"Size": [1], "WorkArea": {"Pos": "x"}, "HKeys": {"key0": 7}, "MKeys": 3, "SKeyArea": {}}})"));
  ps::ZDevCfgInfo info;
  ASSERT_TRUE(desc.GetDevCfgInfo("X_Y", info));
  EXPECT_EQ(info.hkeyNum, 0);
  EXPECT_LE(info.MKeys.size(), 64u);  // a damaged count does not allocate for ever
  ps::ZKeyFunc func;
  // Key0 is a bare number without a KeyCode. It must not pass for a key with code 0.
  EXPECT_FALSE(info.FindMultimediaKey(0, func));
  ps::ZTabletLayout layout;
  ASSERT_TRUE(desc.LoadLayoutOfDev("X_Y", layout));
  // key0 exists, so it still counts as a key although its value is no object. The work area is
  // unusable, which is why the position query below gives -1.
  EXPECT_EQ(layout.hkeys.size(), 1u);
  EXPECT_EQ(desc.FindSoftKeyAt("X_Y", 5, 5, 10, 10), -1);
}

}  // namespace
