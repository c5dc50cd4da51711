#include "penhost/settings/tuning_files.h"

#include "fixture_files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace ps = penhost::settings;

namespace {

TEST(TuningFilesTest, WintabMapModeValuesAreNormalised) {
  testing_support::TempDir dir;
  settings_test::WriteText(dir.path() / ps::kWintabMapModeFile, R"({
    "16KTo8K": 1, "TimeScanBle": true, "TimeScanHID": "yes",
    "NeedSetCursorPos": [" DrawApp ", 5, "", "two words"],
    "SAI": ["Sai", " sai "], "SAI2": "sai2", "PS": ["  "], "Disable_pkButtons": ["SomeApp"],
    "PrimaryPenDataWndSize": {"W": 100, "H": 800}})");
  ps::ZWintabMapMode m = ps::LoadWintabMapModeIni(dir.path());
  EXPECT_TRUE(m.b16KTo8K);
  EXPECT_TRUE(m.TimeScanBle);
  EXPECT_FALSE(m.TimeScanHID);
  EXPECT_EQ(m.NeedSetCursorPos, (std::vector<std::string>{"drawapp", "two words"}));
}

TEST(TuningFilesTest, MissingOrBadFilesGiveDefaults) {
  testing_support::TempDir dir;
  for (const char* text : {"", "not json", "[1]", R"({"PrimaryPenDataWndSize": {"W": 300}})"}) {
    if (*text) settings_test::WriteText(dir.path() / ps::kWintabMapModeFile, text);
    ps::ZWintabMapMode m = ps::LoadWintabMapModeIni(dir.path());
    EXPECT_FALSE(m.TimeScanHID) << text;
    EXPECT_TRUE(m.NeedSetCursorPos.empty()) << text;
  }
}

TEST(TuningFilesTest, NeedSetCursorPosMatching) {
  std::vector<std::string> list{"drawapp", "two words"};
  EXPECT_TRUE(ps::IsNeedSetCursorPosPath(list, "/opt/My DrawApp2/run", false));
  EXPECT_FALSE(ps::IsNeedSetCursorPosPath(list, "/opt/two words/x", false));  // a blank never matches
  EXPECT_FALSE(ps::IsNeedSetCursorPosPath(list, "/opt/gimp", false));
  EXPECT_TRUE(ps::IsNeedSetCursorPosPath(list, "C:\\Drawboard PDF\\x.exe", true));
  EXPECT_FALSE(ps::IsNeedSetCursorPosPath({"drawboard"}, "C:\\DrawboardPDF.exe", false));
}

TEST(TuningFilesTest, WinInkDisabledApps) {
  struct Case { const char* name; const char* text; bool painter; } cases[] = {
      {"integer switch", R"({"Using": 1, "Apps": [" Painter ", "sketch.exe"]})", true},
      {"switched off", R"({"Using": false, "Apps": ["painter"]})", false},
      {"no switch", R"({"Apps": ["painter"]})", false},
      {"apps not a list", R"({"Using": true, "Apps": "painter"})", false},
      {"not json", "{", false},
  };
  for (const auto& c : cases) {
    testing_support::TempDir dir;
    auto file = dir.path() / ps::kDisableWinInkFile;
    settings_test::WriteText(file, c.text);
    ps::ZWinInkDisabledApps apps(file);
    EXPECT_EQ(apps.IsWinInkDisabledApp("painter"), c.painter) << c.name;
    EXPECT_FALSE(apps.IsWinInkDisabledApp("sketch")) << c.name;  // ".exe" entries never match
    settings_test::WriteText(file, R"({"Using": 1, "Apps": ["sketch"]})");
    EXPECT_FALSE(apps.IsWinInkDisabledApp("sketch")) << c.name;  // read once
  }
}

}  // namespace
