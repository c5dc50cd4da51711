// Displays, screens and the small helpers.

#include "penpanel/base/country_table.h"
#include "penpanel/base/display_info.h"
#include "penpanel/base/small_helpers.h"
#include "penpanel/base/text_window.h"

#include "penpanel/base/tests/qt_app_env.h"
#include "platform/display/sim/sim_displays.h"
#include "tests/support/temp_dir.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <fstream>

namespace penpanel {
namespace {

// QScreen, QFont and QWidget need a Qt application object, so the environment is registered before
// the first test runs.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new penpanel_test::QtAppEnvironment);
using SmallHelpers = penpanel_test::BaseTest;

class DisplayTest : public penpanel_test::BaseTest {
 protected:
  // Takes the display objects as comma-separated JSON without the brackets; an empty text gives an
  // empty list. The temporary stream closes at the end of the statement, so the file is complete
  // before `sim` reads it.
  void Write(const std::string& displays) {
    std::ofstream(dir.path() / platform::kSimDisplaysFile) << R"({"displays": [)" << displays << "]}";
  }
  testing_support::TempDir dir;
  // Must stay below `dir`: members are initialised in declaration order, and this one uses the
  // folder's path.
  platform::SimDisplays sim{dir.path()};
};

TEST_F(DisplayTest, ListIsSortedByNameAndCountsOnlyAttachedDisplays) {
  std::string list;
  // Deliberately unsorted. Each x is the display number times 100, so a record can be recognised
  // after sorting.
  for (int i : {2, 10, 1}) {
    if (!list.empty()) list += ",";
    list += R"({"name": "DISPLAY)" + std::to_string(i) + R"(", "x": )" + std::to_string(i * 100) +
            R"(, "y": 0, "width": 100, "height": 50})";
  }
  list += R"(, {"name": "DISPLAY3", "x": 0, "y": 0})";  // switched off: no current mode
  Write(list);
  std::vector<DisplayInfo> out;
  EnumDisplays(sim, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].deviceName, "DISPLAY1");
  EXPECT_EQ(out[1].deviceName, "DISPLAY10");  // before DISPLAY2, by code unit
  EXPECT_EQ(out[2].deviceName, "DISPLAY2");
  // 10 * 100: the position moved together with the name.
  EXPECT_EQ(out[1].x, 1000);
  EXPECT_EQ(GetDisplayCount(sim), 3);
  // Filled with recognisable values to show that a refused index leaves the caller's record
  // untouched.
  DisplayInfo info{7, 7, 7, 7, 0, 0, "kept"};
  EXPECT_FALSE(GetDisplayInfo(sim, -1, info));
  EXPECT_FALSE(GetDisplayInfo(sim, 3, info));
  EXPECT_EQ(info.deviceName, "kept");
  // The index refers to the sorted list, so 2 means DISPLAY2 with x = 200.
  ASSERT_TRUE(GetDisplayInfo(sim, 2, info));
  EXPECT_EQ(info.x, 200);
}

TEST_F(DisplayTest, VirtualScreenRectangle) {
  Write(R"({"name": "A", "x": 0, "y": 0, "width": 1920, "height": 1080},
          {"name": "B", "x": 1920, "y": 0, "width": 1280, "height": 1024})");
  // Right and bottom are inclusive: 1920 + 1280 - 1 = 3199. The taller display sets the bottom,
  // 1080 - 1 = 1079.
  EXPECT_EQ(GetVirtualScreenRect(sim), (ScreenRect{0, 0, 3199, 1079}));
  Write(R"({"name": "A", "x": 0, "y": 0, "width": 1920, "height": 1080},
          {"name": "B", "x": -1280, "y": 0, "width": 1280, "height": 1024})");
  // A display left of the origin makes the left edge negative, while the right edge is 1920 - 1 =
  // 1919.
  EXPECT_EQ(GetVirtualScreenRect(sim), (ScreenRect{-1280, 0, 1919, 1079}));
  Write(R"({"name": "A", "x": 100, "y": 50, "width": 10, "height": 10})");
  EXPECT_EQ(GetVirtualScreenRect(sim), (ScreenRect{0, 0, 109, 59}));  // holds the origin
  Write("");
  // Without displays the rectangle is the default one.
  EXPECT_EQ(GetVirtualScreenRect(sim), ScreenRect{});
}

TEST_F(DisplayTest, ScreensFollowTheDisplayOrder) {
  QScreen* primary = QGuiApplication::primaryScreen();
  ASSERT_TRUE(primary);
  const QRect g = primary->geometry();
  // The first entry copies the primary screen's geometry; the second lies 5000 pixels beyond its
  // right edge, where no screen is expected.
  std::vector<DisplayInfo> list{{g.x(), g.y(), g.width(), g.height(), 0, 0, "A"},
                                {g.right() + 5000, 0, 10, 10, 0, 0, "B"}};
  auto screens = GetScreensInDisplayOrder(list);
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0], primary);
  // An entry without a matching screen stays in the result as null, so indexes keep matching the
  // display list.
  EXPECT_EQ(screens[1], nullptr);

  ScreenInfo info;
  GetPrimaryScreenInfo(info);
  EXPECT_TRUE(info.primary);
  EXPECT_EQ(info.name, primary->name());
  // The geometry has inclusive edges, while the size rectangle below ends at the full width and
  // height. For a width of 1920 at x = 0 that is 1919 against 1920.
  EXPECT_EQ(info.geometry, (ScreenRect{g.x(), g.y(), g.x() + g.width() - 1, g.y() + g.height() - 1}));
  EXPECT_EQ(info.size, (ScreenRect{0, 0, g.width(), g.height()}));
  EXPECT_DOUBLE_EQ(GetScreenScale(nullptr), 1.0);
  EXPECT_GT(GetScreenScale(primary), 0.0);
  // Equal names count as "not after", so a screen compared with itself gives true.
  EXPECT_TRUE(IsScreenNameNotAfter(primary, primary));
}

TEST_F(SmallHelpers, SmallScreenRule) {
  struct Case { int size; QSize area; int want; };
  // An area of exactly 1200 x 836 leaves sizes alone; 1199 wide or 728 high is small. On a small
  // area the listed sizes are replaced, as 72 by 40, while 100 stays as it is.
  const Case cases[] = {
      {836, {1366, 728}, 688}, {1200, {1366, 728}, 1000}, {72, {1366, 728}, 40}, {52, {1366, 728}, 30},
      {48, {1366, 728}, 30},   {100, {1366, 728}, 100},   {836, {1920, 1040}, 836}, {1200, {1920, 1040}, 1200},
      {72, {1200, 836}, 72},   {72, {1199, 900}, 40},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScaleForSmallScreen(c.size, c.area), c.want) << c.size << " on " << c.area.width() << "x" << c.area.height();
}

TEST_F(SmallHelpers, TimeAndSizeTexts) {
  EXPECT_EQ(FormatFileSize(1023), "1023B");
  EXPECT_EQ(FormatFileSize(1024), "1.00K");
  // The unit is chosen before rounding: 1048575 is still below one M, and 1023.999 K rounds to
  // 1024.00.
  EXPECT_EQ(FormatFileSize(1048575), "1024.00K");
  EXPECT_EQ(FormatFileSize(1048576), "1.00M");
  // 3725 = 1 * 3600 + 2 * 60 + 5. Fields are padded with a blank to two places, and the hours grow
  // beyond that when needed.
  EXPECT_EQ(FormatDuration(3725), " 1: 2: 5");
  EXPECT_EQ(FormatDuration(360000), "100: 0: 0");
  // Built in local time, so the expected texts hold in whatever time zone the test runs.
  const QDateTime local(QDate(2024, 3, 7), QTime(8, 5, 9), Qt::LocalTime);
  const int64_t ms = local.toMSecsSinceEpoch();
  EXPECT_EQ(FormatDateTime(ms, kDateTimeDate), "2024-03-07");
  EXPECT_EQ(FormatDateTime(ms, kDateTimeTime), "08:05:09");
  EXPECT_EQ(FormatDateTime(ms, kDateTimeDateHour), "2024-03-07 08");
  EXPECT_EQ(FormatDateTime(ms, kDateTimeDateMinute), "2024-03-07 08:05");
  EXPECT_EQ(FormatDateTime(ms, kDateTimeMonthDay), "03-07");
  EXPECT_EQ(FormatDateTime(ms, 3), "2024-03-07 08:05:09");
  // The two clock readings may be up to a minute apart.
  EXPECT_NEAR(static_cast<double>(GetCurrentMSecs()), static_cast<double>(QDateTime::currentMSecsSinceEpoch()), 60000.0);
  const QString a = CreateUuidString(), b = CreateUuidString();
  EXPECT_NE(a, b);
  // 32 hex digits, 4 hyphens and 2 braces make 38 characters.
  EXPECT_TRUE(a.startsWith('{') && a.endsWith('}') && a.size() == 38);
  EXPECT_EQ(a, a.toLower());
}

TEST_F(SmallHelpers, BitsMasksAndMapping) {
  EXPECT_EQ(CountSetBits(0), 0);
  // Four F digits give 16 bits and the final 1 adds one more.
  EXPECT_EQ(CountSetBits(0xF0F0F0F1u), 17);
  BitMask64 mask;
  // Bits are numbered from 1, so 64 is the top bit of the second word.
  SetMaskBit(mask, 64, true);
  EXPECT_EQ(mask.words[1], 0x80000000u);
  EXPECT_EQ(mask.words[0], 0u);
  // 0 and 65 lie outside 1 to 64; setting them changes nothing and testing them gives false.
  SetMaskBit(mask, 0, true);
  SetMaskBit(mask, 65, true);
  EXPECT_EQ(mask, (BitMask64{{0u, 0x80000000u}}));
  EXPECT_FALSE(TestMaskBit(mask, 0));
  EXPECT_FALSE(TestMaskBit(mask, 65));
  EXPECT_TRUE(TestMaskBit(mask, 64));
  SetMaskBit(mask, 64, false);
  EXPECT_EQ(mask, BitMask64{});
  // These are the first and last bits of both words. The 99 must disappear, since SetFromMask
  // replaces the content of the set.
  std::set<int> numbers{1, 32, 33, 64}, back{99};
  SetFromMask(MaskFromSet(numbers), back);
  EXPECT_EQ(back, numbers);
  EXPECT_EQ(MaskFromSet({1, 33}), (BitMask64{{1u, 1u}}));

  // Scaled and shifted: 100 + 5 * 20 / 10 = 110, and 200 + 10 = 210.
  EXPECT_EQ(MapPointBetweenRects(5, 5, {0, 0, 10, 10}, {100, 200, 120, 220}), (MapPoint{110, 210}));
  EXPECT_EQ(MapPointBetweenRects(1, 1, {0, 0, 3, 3}, {0, 0, 10, 10}), (MapPoint{3, 3}));  // truncated
  // A source rectangle without extent cannot be scaled from, so the target's top left corner is
  // returned.
  EXPECT_EQ(MapPointBetweenRects(5, 5, {3, 3, 3, 3}, {100, 200, 120, 220}), (MapPoint{100, 200}));
}

TEST_F(SmallHelpers, TrimWideText) {
  // Only the ends are trimmed; the inner hyphen stays.
  EXPECT_EQ(TrimWString(L"--a-b--", L'-'), L"a-b");
  EXPECT_EQ(TrimWString(L"---", L'-'), L"");
  EXPECT_EQ(TrimWString(L"", L'-'), L"");
}

TEST_F(SmallHelpers, LocaleRegionAndCountryTable) {
  EXPECT_EQ(RegionCodeOfLocaleName("zh_CN"), "CN");
  // The region is the part after the last underscore; a name without one is taken whole, in upper
  // case.
  EXPECT_EQ(RegionCodeOfLocaleName("sr_Latn_RS"), "RS");
  EXPECT_EQ(RegionCodeOfLocaleName("c"), "C");
  EXPECT_EQ(GetLocaleRegionCode(), RegionCodeOfLocaleName(QLocale().name()));

  testing_support::TempDir dir;
  const auto file = dir.path() / "country.json";
  // The number 5 and the entry with a numeric "ab" must be skipped without spoiling the rest. "cn"
  // and "CN" count as the same code.
  std::ofstream(file) << R"([{"ab": "cn", "region": "中国", "EnglishName": "China"}, 5, {"ab": 7},
                             {"ab": "CN", "region": "中华", "EnglishName": "China2"}, {"ab": "US", "region": "美国"}])";
  LoadCountryTable(QString::fromStdString(file.string()));
  QString code = "zh-cn";
  EXPECT_EQ(GetRegionByCode(code), QString::fromUtf8("中华"));  // the last match
  // The lookup reduces the caller's text to the region and writes it back in upper case.
  EXPECT_EQ(code, "CN");
  QString us = "us";
  // The entry exists but has no EnglishName, which gives an empty text.
  EXPECT_EQ(GetEnglishNameByCode(us), "");
  QString none = "xx";
  EXPECT_EQ(GetRegionByCode(none), "");
  // A file that cannot be read empties the table instead of keeping the old one.
  LoadCountryTable(QString::fromStdString((dir.path() / "missing").string()));
  QString cn = "CN";
  EXPECT_EQ(GetRegionByCode(cn), "");
  SetCountryTable(Json::Value("not a table"));
  EXPECT_EQ(GetRegionByCode(cn), "");
}

// A loaded country table belongs to its base state: the next state's is empty.
TEST(CountryTable, EachBaseStateHasATableOfItsOwn) {
  Json::Value table(Json::arrayValue);
  table[0]["ab"] = "CN";
  table[0]["region"] = "中国";
  {
    // Destroyed at the closing brace, so the two states do not overlap.
    penpanel_test::BaseState first;
    SetCountryTable(table);
    QString cn = "cn";
    EXPECT_EQ(GetRegionByCode(cn), QString::fromUtf8("中国"));
  }
  penpanel_test::BaseState second;
  QString cn = "CN";
  EXPECT_EQ(GetRegionByCode(cn), "");
}

TEST_F(SmallHelpers, TextExtentAndNoActivate) {
  QFont font;
  const QSize size = GetTextExtent("Pen", font);
  // The extent is the advance width and the font's full height, not the bounds of the drawn
  // glyphs.
  EXPECT_EQ(size.width(), QFontMetrics(font).horizontalAdvance("Pen"));
  EXPECT_EQ(size.height(), QFontMetrics(font).height());
  QWidget w;
  // False sets both the attribute and the window flag; true clears both again.
  SetWndNoActivate(&w, false);
  EXPECT_TRUE(w.testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_TRUE(w.windowFlags() & Qt::WindowDoesNotAcceptFocus);
  SetWndNoActivate(&w, true);
  EXPECT_FALSE(w.testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_FALSE(w.windowFlags() & Qt::WindowDoesNotAcceptFocus);
  // A null widget is accepted, and the call only has to return.
  SetWndNoActivate(nullptr, false);
}

TEST_F(SmallHelpers, ShippedSpecialAppList) {
  // The test run has to set this variable; without it the test fails here.
  const char* bin = std::getenv("PENSUITE_BIN_DIR");
  ASSERT_TRUE(bin);
  std::ifstream in(std::filesystem::path(bin) / "SpecialApp.js");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // Compared byte for byte, including the final newline. A file that cannot be opened reads as
  // empty and fails too.
  EXPECT_EQ(text, "[\"ApplicationFrameHost\"]\n");
}

}  // namespace
}  // namespace penpanel
