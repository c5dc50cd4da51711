/*
 * Loads one settings document into a ZEKeyCfg and checks what ZPenSettings answers for three
 * models and for a model the file doesn't hold. The fixture writes the text to a temporary file,
 * loads it and builds ZPenSettings on the loaded configuration, so queries see the file only as of
 * the last load. Many expectations turn on one distinction: a model with a missing or badly typed
 * member gets one default, an unknown model another, or a plain false. Log lines are collected so
 * that tests can count them.
 */
#include "penhost/settings/pen_settings.h"

#include "fixture_files.h"
#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/key_func.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace ps = penhost::settings;

namespace {

// ABC_T1 is the full record, with some values deliberately out of range or of the wrong number
// type. ABC_M2 lacks most members and has its edges inverted, and ABC_E holds strings where
// numbers and arrays belong.
constexpr const char* kDoc = R"({
  "ABC_T1": {
    "PenFuncOpt": 10, "MouseSpeed": 1.5, "MaxPressSensitivity": 12, "RotateAngle": 90,
    "CalibrateParam": [1, 0, 0, 0, 1, 0, 4294967295],
    "Left": 0.25, "Top": 1, "Right": 1.5, "Bottom": 0.75,
    "ScreenNum": 1,
    "ScreenData": {"DefaultSetting": {"0": {"ScreenMapAreaLeft": 0.5}},
                   "Painter": {"1": {"ScreenMapAreaLeft": 0.1, "ScreenMapAreaTop": 0.2}},
                   "Flat": {"1": {"ScreenMapAreaLeft": 0.6, "ScreenMapAreaRight": 0.4}}},
    "Ctr0X": 10, "Ctr0Y": 20, "Ctr1X": 100, "Ctr1Y": 200, "Ctr2X": 1000, "Ctr2Y": 2000,
    "DPens": {"PenID_0": {"DefaultSetting": {"PCurve": {"Ctr0X": 1, "Ctr1X": 2, "Ctr2X": 3},
                                             "Keys": {"key1": {"EKFunc": 2, "MouseKeyFun": 2}}},
                          "Painter": {"PCurve": {"Ctr0X": 7, "Ctr0Y": 7}}},
              "PenID_12": {}, "PenID_3": {"Painter": {"Keys": {}}}, "PenID_x": {}},
    "Apps": [{"AppPath": "C:\\X\\Painter.exe", "Ctr0X": 5}]
  },
  "ABC_M2": {"CalibrateParam": [1, 0, 0, 0, 1, 0, 0], "Left": 0.6, "Right": 0.4, "ScreenNum": 0},
  "ABC_E": {"PenFuncOpt": "all", "CalibrateParam": "none"}
})";

class PenSettingsTest : public ::testing::Test {
 protected:
  // The file must be written and loaded before a test asks anything. A failed ASSERT here keeps
  // the test body from running with a null pen.
  void SetUp() override {
    path = dir.path() / "EKeySetting.dt";
    settings_test::WriteText(path, kDoc);
    ps::ZEKeyCfgHooks hooks;
    hooks.log = [this](std::string_view line) { logs.emplace_back(line); };
    cfg = std::make_unique<ps::ZEKeyCfg>(hooks);
    ASSERT_TRUE(cfg->LoadEKeyCfg(path));
    pen = std::make_unique<ps::ZPenSettings>(*cfg);
  }
  // Members are destroyed in reverse order: pen goes before the cfg it was built on, and cfg
  // before the logs its hook appends to. Keep that order when adding members.
  testing_support::TempDir dir;
  std::filesystem::path path;
  std::vector<std::string> logs;
  std::unique_ptr<ps::ZEKeyCfg> cfg;
  std::unique_ptr<ps::ZPenSettings> pen;
};

// The ids follow the member names as strings, so PenID_12 comes before PenID_3, and PenID_x is
// skipped for having no number. ABC_M2 has no DPens, and the list keeps its three earlier entries,
// so a caller must not take its size as an answer for the new model.
TEST_F(PenSettingsTest, PenIdsSortAsText) {
  std::vector<int> ids;
  pen->GetPenIDs("ABC_T1", ids);
  EXPECT_EQ(ids, (std::vector<int>{0, 12, 3}));
  pen->GetPenIDs("ABC_M2", ids);
  EXPECT_EQ(ids.size(), 3u);
}

// Pen 0 without an application reads the curve at the model's own level, not the one under DPens.
// The other pens go through DPens, where an id that isn't listed falls back to PenID_0.
TEST_F(PenSettingsTest, CurvesByPenAndApplication) {
  using P = std::vector<ps::ZCurvePoint>;
  P points;
  ASSERT_TRUE(pen->GetPenCurve("ABC_T1", "", 0, points));
  EXPECT_EQ(points, (P{{10, 20}, {100, 200}, {1000, 2000}}));
  // The folder and the letter case differ from AppPath, yet the entry matches: only the file name
  // counts, in any case. Coordinates the entry lacks read as 0.
  ASSERT_TRUE(pen->GetPenCurve("ABC_T1", "D:\\painter.exe", 0, points));
  EXPECT_EQ(points, (P{{5, 0}, {0, 0}, {0, 0}}));  // the application entry
  ASSERT_TRUE(pen->GetPenCurve("ABC_T1", "C:\\X\\Painter.exe", 7, points));  // unknown id: pen 0
  EXPECT_EQ(points, (P{{7, 7}, {0, 0}, {0, 0}}));
  ASSERT_TRUE(pen->GetPenCurve("ABC_T1", "/usr/bin/gimp", 7, points));
  EXPECT_EQ(points, (P{{1, 0}, {2, 0}, {3, 0}}));
  EXPECT_FALSE(pen->GetPenCurve("ABC_T1", "", 12, points));  // pen 12 has no DefaultSetting
  EXPECT_TRUE(points.empty());
  // A known model without a curve still succeeds for pen 0, with three zero points. Pen 1 fails,
  // as there is no DPens to fall back on.
  ASSERT_TRUE(pen->GetPenCurve("ABC_M2", "", 0, points));
  EXPECT_EQ(points, (P{{0, 0}, {0, 0}, {0, 0}}));
  EXPECT_FALSE(pen->GetPenCurve("ABC_M2", "", 1, points));
  EXPECT_FALSE(pen->GetPenCurve("ABC_NONE", "", 0, points));

  ps::ZKeyFunc f;
  // Pen 5 isn't listed, so PenID_0 answers for it with key1. Its key0 doesn't exist, and pen 3 is
  // listed but its Painter keys are empty, so both of those fail.
  ASSERT_TRUE(pen->GetPenKeyFunc("ABC_T1", "", 5, 1, f));
  EXPECT_EQ(f.MouseKeyFun, 2);
  EXPECT_FALSE(pen->GetPenKeyFunc("ABC_T1", "", 5, 0, f));
  EXPECT_FALSE(pen->GetPenKeyFunc("ABC_T1", "C:\\Painter.exe", 3, 1, f));
}

TEST_F(PenSettingsTest, PenOptionsAndTheirDefaults) {
  // 10 = 0x2 | 0x8.
  EXPECT_EQ(pen->IsPenTiltOn("ABC_T1"), 0);
  // Compared with 0 and not with 1: a caller may rely only on a set option being nonzero.
  EXPECT_NE(pen->IsPenPressureOn("ABC_T1"), 0);
  EXPECT_NE(pen->IsPenRelativeOn("ABC_T1"), 0);
  EXPECT_EQ(pen->IsPenKeysOn("ABC_T1"), 0);
  // A missing PenFuncOpt and one that is a string lead to the same set of defaults.
  for (const char* model : {"ABC_M2", "ABC_E"}) {
    EXPECT_EQ(pen->IsPenTiltOn(model), 1) << model;
    EXPECT_EQ(pen->IsPenPressureOn(model), 1);
    EXPECT_EQ(pen->IsPenWinInkOn(model), 1);
    EXPECT_EQ(pen->IsPenRelativeOn(model), 0);
    EXPECT_EQ(pen->IsPenMouseModeOn(model), 0);
    EXPECT_EQ(pen->IsPenPressureZero(model), 0);
    EXPECT_EQ(pen->IsPenFuncOpt40On(model), 1);
    EXPECT_EQ(pen->IsPenKeysOn(model), 1);
  }
  // An unknown model gets 0 even for options that are on by default in a known one.
  EXPECT_EQ(pen->IsPenTiltOn("ABC_NONE"), 0);
  EXPECT_EQ(pen->IsPenKeysOn("ABC_NONE"), 0);
}

TEST_F(PenSettingsTest, DeviceValuesAndTheirDefaults) {
  EXPECT_FLOAT_EQ(pen->GetMouseSpeed("ABC_T1"), 1.5f);
  EXPECT_FLOAT_EQ(pen->GetMouseSpeed("ABC_M2"), 0.0f);
  EXPECT_FLOAT_EQ(pen->GetMouseSpeed("ABC_NONE"), 10.0f);
  // The stored 12 is cut to 8 and a missing value becomes 1, while the 10 for an unknown model
  // lies outside that range.
  EXPECT_EQ(pen->GetMaxPressSensitivity("ABC_T1"), 8);
  EXPECT_EQ(pen->GetMaxPressSensitivity("ABC_M2"), 1);
  EXPECT_EQ(pen->GetMaxPressSensitivity("ABC_NONE"), 10);
  EXPECT_EQ(pen->GetRotateAngle("ABC_T1"), 90);
  EXPECT_EQ(pen->GetRotateAngle("ABC_NONE"), 0);
}

// Changing the file alone has no effect: the old angle of 90 is still returned until LoadEKeyCfg
// runs again. The area then shows that edges the new text omits take their defaults, 0 for the top
// and 1 for right and bottom.
TEST_F(PenSettingsTest, CachesAreDroppedOnLoad) {
  EXPECT_EQ(pen->GetRotateAngle("ABC_T1"), 90);
  settings_test::WriteText(path, R"({"ABC_T1": {"RotateAngle": 180, "Left": 0.5}})");
  EXPECT_EQ(pen->GetRotateAngle("ABC_T1"), 90);
  ASSERT_TRUE(cfg->LoadEKeyCfg(path));
  EXPECT_EQ(pen->GetRotateAngle("ABC_T1"), 180);
  ps::ZArea area;
  ASSERT_TRUE(pen->GetTabletArea("ABC_T1", area));
  EXPECT_EQ(area, (ps::ZArea{0.5f, 0, 1, 1}));
}

TEST_F(PenSettingsTest, CalibrationParameters) {
  // Starts with a stray 9 to show that the output is replaced, not appended to. A failed call
  // empties it as well.
  std::vector<int32_t> params{9};
  ASSERT_TRUE(pen->GetCalibrateParam("ABC_T1", params));
  EXPECT_EQ(params, (std::vector<int32_t>{1, 0, 0, 0, 1, 0, -1}));  // low 32 bits
  // A divisor of 0 would crash the mapping: no calibration, and a log line.
  EXPECT_FALSE(pen->GetCalibrateParam("ABC_M2", params));
  EXPECT_TRUE(params.empty());
  EXPECT_FALSE(logs.empty());
  EXPECT_FALSE(pen->GetCalibrateParam("ABC_E", params));
  EXPECT_FALSE(pen->GetCalibrateParam("ABC_NONE", params));
}

// Right is 1.5 in the file and is clamped to 1.
TEST_F(PenSettingsTest, TabletAreaTakesRealsAndClamps) {
  ps::ZArea area;
  ASSERT_TRUE(pen->GetTabletArea("ABC_T1", area));
  EXPECT_EQ(area, (ps::ZArea{0.25f, 0.0f, 1.0f, 0.75f}));  // Top 1 is an integer: missing
  ASSERT_TRUE(pen->GetTabletArea("ABC_M2", area));
  EXPECT_EQ(area, ps::ZArea{});  // inverted: the whole tablet
  EXPECT_FALSE(pen->GetTabletArea("ABC_NONE", area));
}

// ScreenNum 1 picks the member "1" inside the section named after the program, without its folder
// and extension. Where that member is missing, the call still succeeds with the whole screen; only
// an unknown model fails.
TEST_F(PenSettingsTest, ScreenAreaPerApplicationAndScreen) {
  ps::ZArea area;
  ASSERT_TRUE(pen->GetScreenMapArea("ABC_T1", "C:\\X\\Painter.exe", area));
  EXPECT_EQ(area, (ps::ZArea{0.1f, 0.2f, 1.0f, 1.0f}));
  ASSERT_TRUE(pen->GetScreenMapArea("ABC_T1", "", area));
  EXPECT_EQ(area, ps::ZArea{});  // DefaultSetting holds screen 0 only
  ASSERT_TRUE(pen->GetScreenMapArea("ABC_T1", "/bin/Flat", area));
  EXPECT_EQ(area, ps::ZArea{});  // right below left: the whole screen, never an empty one
  size_t logged = logs.size();
  ASSERT_TRUE(pen->GetScreenMapArea("ABC_T1", "/bin/Flat", area));
  EXPECT_EQ(logs.size(), logged);  // logged once, not per sample
  ASSERT_TRUE(pen->GetScreenMapArea("ABC_M2", "", area));
  EXPECT_EQ(area, ps::ZArea{});
  EXPECT_FALSE(pen->GetScreenMapArea("ABC_NONE", "", area));
}

// These member names begin with f, unlike those in the settings document. With ScreenName missing,
// the call fails and right keeps its default 1 although 0.9 was present.
TEST(ScreenAreaTest, NeedsAllFiveMembers) {
  ps::ZScreenArea area;
  Json::Value v;
  v["fScreenMapAreaLeft"] = 0.1;
  v["fScreenMapAreaRight"] = 0.9;
  v["fScreenMapAreaTop"] = 0.2;
  v["fScreenMapAreaBottom"] = 0.8;
  EXPECT_FALSE(area.FromJson(v));
  EXPECT_EQ(area.right, 1.0f);
  v["ScreenName"] = "HDMI-1";
  ASSERT_TRUE(area.FromJson(v));
  EXPECT_FLOAT_EQ(area.top, 0.2f);
  EXPECT_EQ(area.ScreenName, "HDMI-1");
  EXPECT_FALSE(ps::ZScreenArea().FromJson(Json::Value("x")));
}

}  // namespace
