// The device pages' rules as tables.

#include "penpanel/pages/device/device_rules.h"

#include <gtest/gtest.h>

namespace penpanel {
namespace {

// Six entries make a page, and paging starts with the seventh. The trailing space fills the last
// page up: 7 entries leave one on it, so 5 steps are added, 17 leave five, so 1 step, and 12 fill
// it exactly. The add button is gone from 18 entries on.
TEST(AppRowTest, CompositionByApplicationCount) {
  const int step = 40;
  struct Case {
    int count;
    bool paging;
    int trailing;
    bool add;
  } cases[] = {
      {0, false, 0, true},       {1, false, 0, true},         {6, false, 0, true},
      {7, true, 5 * step, true}, {12, true, 0, true},         {13, true, 5 * step, true},
      {17, true, 1 * step, true}, {18, true, 0, false},       {25, true, 5 * step, false},
  };
  for (const Case& c : cases) {
    const AppRowShape shape = ComposeAppRow(c.count, step, c.count * step);
    SCOPED_TRACE(c.count);
    EXPECT_EQ(shape.pagingButtons, c.paging);
    EXPECT_EQ(shape.trailingSpace, c.trailing);
    EXPECT_EQ(shape.addButton, c.add);
    EXPECT_EQ(shape.innerBoxShown, c.count > 0);
    // The visible part stops at six steps: with 7 entries of 40 it is 240, not 280.
    EXPECT_EQ(shape.innerWidth, std::min(c.count, 6) * step);
  }
}

// The steps are absolute scroll positions, not distances: 240 in tenths is 24 a step, and the last
// one is the start plus the whole distance.
TEST(AppRowTest, PagingMovesInTenthsAndEndsOnThePage) {
  EXPECT_EQ(AppRowPagingSteps(0, 240), (std::vector<int>{24, 48, 72, 96, 120, 144, 168, 192, 216, 240}));
  EXPECT_EQ(AppRowPagingSteps(240, -240), (std::vector<int>{216, 192, 168, 144, 120, 96, 72, 48, 24, 0}));
  // A page too short for tenths, and no page at all, jump at once.
  EXPECT_EQ(AppRowPagingSteps(5, 9), (std::vector<int>{14}));
  EXPECT_EQ(AppRowPagingSteps(5, 0), (std::vector<int>{5}));
  // The end position counts whole pages of six: 7 entries need two pages, 2 * 240 = 480, the same
  // as 12.
  EXPECT_EQ(AppRowEndPosition(7, 40), 480);
  EXPECT_EQ(AppRowEndPosition(12, 40), 480);
  EXPECT_EQ(AppRowEndPosition(0, 40), 0);
}

// The suffix goes in either case, and a doubled one goes whole. A text without a separator comes
// back as it is.
TEST(AppRowTest, EntryNameIsTheFileNameWithoutExe) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Program Files\\Paint\\paint.exe", "paint"}, {"/usr/bin/krita", "krita"},
      {"D:/Tools/SHOW.EXE", "SHOW"},                    {"a.exe.exe", "a"},
      {"所有程序", "所有程序"},                          {"", ""},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(AppEntryName(QString::fromUtf8(path)), QString::fromUtf8(name)) << path;
}

// One tracker runs through all the checks, so each expectation depends on the lists and times
// before it.
TEST(NewDevTipTest, AnnouncesOnlyANewNonCurrentDeviceOutsideTheWindow) {
  NewDevTipTracker tip;
  // The very first list announces its new device (the last-check time starts at zero).
  EXPECT_EQ(tip.Check({"a", "b"}, "a", 100), "b");
  // A burst within 499 ms shows nothing but still records the list.
  EXPECT_EQ(tip.Check({"a", "b", "c"}, "a", 599), "");
  EXPECT_EQ(tip.Check({"a", "b", "c"}, "a", 1200), "") << "c was in the last list";
  EXPECT_EQ(tip.Check({"a", "b", "c", "d"}, "d", 2000), "") << "the current device is no news";
  // 500 ms after the check at 2000 is just past the burst limit.
  EXPECT_EQ(tip.Check({"a", "e"}, "a", 2500), "e");
  EXPECT_EQ(tip.Check({}, "", 3100), "");
  EXPECT_EQ(tip.Check({"a"}, "", 3700), "a") << "an emptied list forgets its devices";
  tip.Reset();
  // After the reset a device from the last list is new again, and time 10 does not count as a
  // burst.
  EXPECT_EQ(tip.Check({"a"}, "", 10), "a");
}

// The columns are text width, line height and expected height. 700 holds 344 twice, so 20 + 2 * 20
// = 60. The result is at least 18: 400 wide at 8 gives only 16.
TEST(NewDevTipTest, TextHeightAddsALinePerStarted344Pixels) {
  const int cases[][3] = {{0, 20, 20}, {343, 20, 20}, {344, 20, 40}, {700, 20, 60}, {100, 10, 18}, {400, 8, 18}};
  for (const auto& c : cases) EXPECT_EQ(TipTextHeight(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

// Duplicates go and the first order stays. The second argument counts only when no recorded pen is
// usable, and 0 stands in when it is out of range too.
TEST(PenListTest, PensToShowAndFallbacks) {
  EXPECT_EQ(PensToShow({3, 1, 3}, 7), (std::vector<int>{3, 1}));
  EXPECT_EQ(PensToShow({}, 7), (std::vector<int>{7}));
  EXPECT_EQ(PensToShow({}, -1), (std::vector<int>{0})) << "no recorded pen and an unknown pen type";
  // Penhost's pen id is a byte: 251..255 are pens too; beyond that nothing.
  EXPECT_EQ(PensToShow({251, 255, 256, -3}, 0), (std::vector<int>{251, 255}));
  EXPECT_EQ(PensToShow({300}, 900), (std::vector<int>{0}));
}

TEST(PenListTest, HeightSeparatorAndRemoveCross) {
  EXPECT_EQ(PenListHeight(1, 64, 64), 64);
  EXPECT_EQ(PenListHeight(3, 64, 192), 192);
  EXPECT_EQ(PenListHeight(4, 64, 256), 192) << "three pens visible, the rest scroll";
  EXPECT_EQ(PenListHeight(0, 64, 0), 0);
  EXPECT_FALSE(PenSeparatorShown(1));
  EXPECT_TRUE(PenSeparatorShown(2));
  EXPECT_FALSE(PenRemoveCrossShown(1, true));
  EXPECT_TRUE(PenRemoveCrossShown(2, true));
  EXPECT_FALSE(PenRemoveCrossShown(2, false));
  EXPECT_EQ(PenNameFromModel("NORVI_PEN_P05"), "P05");
  EXPECT_EQ(PenNameFromModel("Stylus"), "Stylus");
  EXPECT_EQ(PenNameFromModel(""), "");
  EXPECT_EQ(SelectionMarkIndex(0), 0);
  // With a spacer after each pen, pen n sits at child index 2 * n.
  EXPECT_EQ(SelectionMarkIndex(1), 2) << "the spacer sits between";
}

TEST(DevListTest, CountTextAndPaging) {
  EXPECT_EQ(DevCountText(QStringLiteral("共%s台"), 4), QStringLiteral("(共4台)"));
  // Both the proper and the reversed placeholder are replaced by the count.
  EXPECT_EQ(DevCountText(QStringLiteral("s% devices in all, %s"), 12), QStringLiteral("(12 devices in all, 12)"));
  // Up to six devices the toggle flips between the start and 626 (clamped).
  EXPECT_EQ(NextDevRowScroll(0, 328), 328);
  EXPECT_EQ(NextDevRowScroll(328, 328), 0);
  EXPECT_EQ(NextDevRowScroll(0, 626), 626);
  EXPECT_EQ(NextDevRowScroll(626, 626), 0);
  EXPECT_EQ(NextDevRowScroll(0, 0), 0);
  // Beyond, every click moves on until the last cell shows, then back.
  EXPECT_EQ(NextDevRowScroll(0, 1500), 626);
  EXPECT_EQ(NextDevRowScroll(626, 1500), 1252);
  // 1252 + 626 would be 1878, so the step is clamped to the maximum of 1500.
  EXPECT_EQ(NextDevRowScroll(1252, 1500), 1500);
  EXPECT_EQ(NextDevRowScroll(1500, 1500), 0);
}

}  // namespace
}  // namespace penpanel
