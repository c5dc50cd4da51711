#include "penhost/settings/dial_settings.h"

#include "fixture_files.h"
#include "foundation/json_helpers.h"
#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/key_func.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace ps = penhost::settings;

namespace {

constexpr const char* kGroup = R"({"CurMuxFuncClass": 2, "AppName": "Painter",
  "Default": {"MuxFuncClass": 1, "CurFuncIndex": 9},
  "Custom": {"MuxFuncClass": 2, "KeyL": {"ModifyKey": 1, "Keys": [90, 300]}, "KeyR": {"ModifyKey": 3, "Keys": "x"}},
  "Mouse": {"MuxFuncClass": 3, "ModifyKeyForMouse": 4},
  "Multimedia": {"MuxFuncClass": 4, "CurFuncIndex": 5},
  "vectsAppFuncClass": [{"MuxFuncClass": 5, "AppName": " Painter ", "CurFuncIndex": 1, "QuickFuncs": ["Zoom", 3, "Brush"]},
                        {"MuxFuncClass": 4, "AppName": "Other", "CurFuncIndex": 0, "QuickFuncs": []},
                        {"MuxFuncClass": 5, "AppName": "NoFuncs", "CurFuncIndex": 0}]})";

std::string Doc() {
  return std::string(R"({
  "ABC_T1": {"KeyCfgGroupNum": 1,
    "KeyGroup": {"1": {"MKeys": {
        "MKey0": {"Number": 0, "CurGroupIndex": 3, "MKeyType": 4, "Reverse": true, "Sensibility": 2,
                  "mapMuxFunc": {"FuncGroup_0": )") + kGroup + R"(,
                                 "FuncGroup_1": {"CurMuxFuncClass": 1, "AppName": "", "Default": {}, "Custom": {},
                                                 "Mouse": {}, "Multimedia": {}}},
                  "group0": {"key1": {"EKFunc": 1, "Keys": [65]}}},
        "MKey1": {"Number": 1, "CurGroupIndex": 7, "MKeyType": 1, "Reverse": false},
        "MKey2": {"Number": 2, "CurGroupIndex": 1, "MKeyType": 64, "Reverse": false, "Sensibility": 1}}}},
    "Apps": [{"AppPath": "C:\\Painter.exe", "KeyGroup": {"1": {"MKeys": {
        "MKey0": {"Number": 0, "CurGroupIndex": 0, "MKeyType": 4, "Reverse": false, "Sensibility": 1}}}}}]}
})";
}

class DialSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.path() / "EKeySetting.dt";
    settings_test::WriteText(path, Doc());
    cfg.SetStoredPath(path);
    ASSERT_TRUE(cfg.LoadEKeyCfg(path));
  }
  testing_support::TempDir dir;
  std::filesystem::path path;
  ps::ZEKeyCfg cfg;
  ps::ZDialSettings dials{cfg};
};

TEST_F(DialSettingsTest, RecordAndGroupsAreRead) {
  ps::ZMKeyState state;
  ASSERT_TRUE(dials.GetMKeyState("ABC_T1", "", 0, state));
  EXPECT_EQ(state.CurGroupIndex, 3);
  EXPECT_TRUE(state.Reverse);
  EXPECT_EQ(state.Sensibility, 2);
  ASSERT_EQ(state.groups.size(), 2u);  // FuncGroup_1 lacks vectsAppFuncClass: kept, with no classes
  ASSERT_NE(state.FindFuncGroup(1), nullptr);
  EXPECT_EQ(state.FindFuncGroup(1)->CurMuxFuncClass, 1);
  EXPECT_TRUE(state.FindFuncGroup(1)->AppClasses.empty());
  EXPECT_EQ(state.FindFuncGroup(-1), nullptr);
  const ps::ZMuxKeyGroup* g = state.FindFuncGroup(0);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->CurMuxFuncClass, 2);
  EXPECT_EQ(g->DefaultFuncIndex, 3);      // 9 clamped
  EXPECT_EQ(g->MultimediaFuncIndex, 2);   // 5 clamped
  EXPECT_EQ(g->ModifyKeyForMouse, 4);
  EXPECT_EQ(g->KeyL.Keys, (std::vector<uint8_t>{90, 44}));  // 300 keeps its low byte
  EXPECT_TRUE(g->KeyR.Keys.empty());
  EXPECT_EQ(g->KeyR.ModifyKey, 3u);
  ASSERT_EQ(g->AppClasses.size(), 1u);
  EXPECT_EQ(g->AppClasses[0].QuickFuncs, (std::vector<std::string>{"Zoom", "", "Brush"}));
  const ps::ZMuxAppFuncClass* cls = g->FindAppClass("  PAINTER\t");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->CurFuncIndex, 1);
  EXPECT_EQ(g->FindAppClass("Other"), nullptr);

  EXPECT_FALSE(dials.GetMKeyState("ABC_T1", "", 1, state));  // no "Sensibility"
  EXPECT_FALSE(dials.GetMKeyState("ABC_T1", "", 5, state));
  EXPECT_FALSE(dials.GetMKeyState("ABC_NONE", "", 0, state));
}

TEST(DialStateTest, ClassReadersFallBackToDefaults) {
  struct Case { const char* name; const char* json; int defIndex; size_t customKeys; int mouse; int media; } cases[] = {
      {"custom of class 1", R"("Custom": {"MuxFuncClass": 1, "KeyL": {"ModifyKey": 1, "Keys": [1]}, "KeyR": {"ModifyKey": 1}})", 0, 0, 1, 0},
      {"default -2", R"("Default": {"MuxFuncClass": 1, "CurFuncIndex": -2})", 0, 0, 1, 0},
      {"default wrong class", R"("Default": {"MuxFuncClass": 4, "CurFuncIndex": 2})", 0, 0, 1, 0},
      {"custom without KeyR", R"("Custom": {"MuxFuncClass": 2, "KeyL": {"ModifyKey": 1, "Keys": [1]}})", 0, 0, 1, 0},
      {"custom ok", R"("Custom": {"MuxFuncClass": 2, "KeyL": {"ModifyKey": 1, "Keys": [1]}, "KeyR": {"ModifyKey": 1}})", 0, 1, 1, 0},
      {"mouse no modifier", R"("Mouse": {"MuxFuncClass": 3})", 0, 0, 0, 0},
      {"media 1", R"("Multimedia": {"MuxFuncClass": 4, "CurFuncIndex": 1})", 0, 0, 1, 1},
  };
  for (const auto& c : cases) {
    Json::Value obj, member;
    ASSERT_TRUE(foundation::json::Parse(
        R"({"CurMuxFuncClass": 1, "AppName": "", "vectsAppFuncClass": [], "Default": 0, "Custom": 0,
            "Mouse": 0, "Multimedia": 0})", obj));
    ASSERT_TRUE(foundation::json::Parse(std::string("{") + c.json + "}", member)) << c.name;
    for (const std::string& name : member.getMemberNames()) obj[name] = member[name];
    ps::ZMuxKeyGroup g;
    ASSERT_TRUE(ps::ParseMuxKeyGroup(obj, g)) << c.name;
    EXPECT_EQ(g.DefaultFuncIndex, c.defIndex) << c.name;
    EXPECT_EQ(g.KeyL.Keys.size(), c.customKeys) << c.name;
    EXPECT_EQ(g.ModifyKeyForMouse, c.mouse) << c.name;
    EXPECT_EQ(g.MultimediaFuncIndex, c.media) << c.name;
  }
}

TEST_F(DialSettingsTest, GroupIndexAndGroupKeys) {
  EXPECT_EQ(dials.GetMKeyCurGroupIndex("ABC_T1", "", 0), 3);
  EXPECT_EQ(dials.GetMKeyCurGroupIndex("ABC_T1", "/x/painter", 0), 0);
  EXPECT_EQ(dials.GetMKeyCurGroupIndex("ABC_NONE", "", 0), 0);
  ps::ZKeyFunc f;
  ASSERT_TRUE(dials.GetMKeyGroupKeyFunc("ABC_T1", "", 0, 0, 1, f));
  EXPECT_EQ(ps::KeyCodeBytes(f.Keys), (std::vector<uint8_t>{65}));
  EXPECT_FALSE(dials.GetMKeyGroupKeyFunc("ABC_T1", "", 0, 1, 1, f));
  EXPECT_FALSE(dials.GetMKeyGroupKeyFunc("ABC_T1", "", 0, 0, 2, f));
}

TEST_F(DialSettingsTest, StepWrapsAndIsWrittenBack) {
  struct Case { int dial; bool forward; int groups; int want; } cases[] = {
      {0, true, 4, 0},   // 3 forward
      {0, false, 4, 3},  // 0 back
      {1, true, 4, 0},   // stored 7: 8 is 4 or more
      {2, true, 2, 0},   // a dial of two groups never reaches group 2
      {2, false, 2, 1},
      {2, true, 0, 2},   // unknown count: four groups
  };
  for (const auto& c : cases) {
    int got = -5;
    ASSERT_TRUE(dials.SetMKeyCurGroupIndex("abc_t1", "", c.dial, c.forward, got, c.groups));
    EXPECT_EQ(got, c.want) << "dial " << c.dial;
    Json::Value onDisk = settings_test::ReadJson(path);
    EXPECT_EQ(onDisk["ABC_T1"]["KeyGroup"]["1"]["MKeys"]["MKey" + std::to_string(c.dial)]["CurGroupIndex"].asInt(),
              c.want);
    EXPECT_EQ(dials.GetMKeyCurGroupIndex("ABC_T1", "", c.dial), c.want);
  }
  int got = 0;
  ASSERT_TRUE(dials.SetMKeyCurGroupIndex("ABC_T1", "D:\\painter.exe", 0, false, got, ps::kMaxFuncGroups));
  EXPECT_EQ(got, 3);  // the application entry's own dial
  Json::Value onDisk = settings_test::ReadJson(path);
  EXPECT_EQ(onDisk["ABC_T1"]["Apps"][0]["KeyGroup"]["1"]["MKeys"]["MKey0"]["CurGroupIndex"].asInt(), 3);
  EXPECT_FALSE(dials.SetMKeyCurGroupIndex("ABC_T1", "", 9, true, got, ps::kMaxFuncGroups));
}

}  // namespace
