#include "penhost/settings/ekey_cfg.h"

#include "fixture_files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace ps = penhost::settings;
using settings_test::ReadJson;
using settings_test::ReadText;
using settings_test::WriteText;

namespace {

constexpr const char* kDoc = R"({
  "ABC_T1": {
    "KeyCfgGroupNum": 2, "TabFuncOpts": 273, "ScreenNum": 1,
    "KeyGroup": {"2": {"HKeys": {"key3": {"EKFunc": 2147483648, "Keys": [17, 86], "Text": "hi"}},
                       "SKeys": {"key0": {"EKFunc": 1, "Keys": "no", "ShowFunc": 2}}}},
    "TouchHKeys": {"key1": {"EKFunc": 4, "ToolFun": "x"}},
    "CombKeys": {"3": {"EKFunc": 1}, "18446744073709551615": {"EKFunc": 2}},
    "Apps": [{"AppPath": " C:\\Apps\\Painter.exe ", "KeyGroup": {"0": {"HKeys": {"key3": {"EKFunc": 8}}}}},
             {"AppPath": "D:\\Other\\painter.exe", "KeyGroup": {"2": {"HKeys": {"key3": {"EKFunc": 64}}}}},
             {"AppPath": "E:/sketch/Sketch.app.exe", "CombKeys": {"3": {"EKFunc": 16}}},
             {"AppPath": "   "}, 7]
  },
  "ABC_M2": {"Apps": {"AppPath": "C:\\Apps\\Painter.exe"}},
  "ABC_BAD": 5
})";

class EKeyCfgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.path() / "EKeySetting.dt";
    WriteText(path, std::string("\xEF\xBB\xBF") + kDoc + '\0');
    cfg = std::make_unique<ps::ZEKeyCfg>(Hooks());
    cfg->SetStoredPath(path);
    ASSERT_TRUE(cfg->LoadEKeyCfg(path));
  }
  ps::ZEKeyCfgHooks Hooks() {
    ps::ZEKeyCfgHooks hooks;
    hooks.withFileLock = [this](const std::function<void()>& write) {
      ++lockTaken;
      if (!lockAvailable) return false;
      write();
      return true;
    };
    hooks.log = [this](std::string_view line) { logs.emplace_back(line); };
    return hooks;
  }
  testing_support::TempDir dir;
  std::filesystem::path path;
  int monitors = 3;
  int lockTaken = 0;
  bool lockAvailable = true;
  std::vector<std::string> logs;
  std::unique_ptr<ps::ZEKeyCfg> cfg;
};

TEST_F(EKeyCfgTest, KeyFunctionRecordsAreRead) {
  ps::ZKeyFunc f;
  ASSERT_TRUE(cfg->GetKeyFunc("abc_t1", "", ps::kKindHKey, 3, f));
  EXPECT_EQ(f.EKFunc, 0x80000000u);
  EXPECT_EQ(ps::KeyCodeBytes(f.Keys), (std::vector<uint8_t>{0x11, 0x56}));
  EXPECT_EQ(f.Text, "hi");
  EXPECT_EQ(f.ShowFunc, 0);  // missing reads as 0, not the new-record 2
  ASSERT_TRUE(cfg->GetKeyFunc("ABC_T1", "", ps::kKindSKey, 0, f));
  EXPECT_TRUE(f.Keys.empty());
  EXPECT_EQ(f.ShowFunc, 2);
  ASSERT_TRUE(cfg->GetKeyFunc("ABC_T1", "", ps::kKindTouchKey, 1, f));
  EXPECT_EQ(f.ToolFun, 0);  // wrongly typed reads as 0
  EXPECT_FALSE(cfg->GetKeyFunc("ABC_T1", "", 2, 3, f));
  EXPECT_FALSE(cfg->GetKeyFunc("ABC_T1", "", ps::kKindHKey, 4, f));
  EXPECT_FALSE(cfg->GetKeyFunc("ABC_NONE", "", ps::kKindHKey, 3, f));
  EXPECT_FALSE(cfg->GetKeyFunc("ABC_BAD", "", ps::kKindHKey, 3, f));
}

TEST_F(EKeyCfgTest, ApplicationEntryMatchesFileTitleIgnoringCase) {
  ps::ZKeyFunc f;
  // The first entry matches D:\painter.EXE but has no group 2: no function,
  // although the device section has one.
  EXPECT_FALSE(cfg->GetKeyFunc("ABC_T1", "D:\\painter.EXE", ps::kKindHKey, 3, f));
  ASSERT_TRUE(cfg->GetKeyFunc("ABC_T1", "C:/x/Painter2.exe", ps::kKindHKey, 3, f));
  EXPECT_EQ(f.EKFunc, 0x80000000u);  // Painter2 is no Painter: device section
  ASSERT_TRUE(cfg->GetCombKeyFunc("ABC_T1", "/usr/bin/Sketch.app.bin", 3, f));
  EXPECT_EQ(f.EKFunc, 16u);
  ASSERT_TRUE(cfg->GetCombKeyFunc("ABC_T1", "", UINT64_MAX, f));
  EXPECT_EQ(f.EKFunc, 2u);
  EXPECT_FALSE(cfg->GetCombKeyFunc("ABC_T1", "", 4, f));

  EXPECT_TRUE(cfg->HasAppCfg("ABC_T1", "  /opt/PAINTER.exe "));
  EXPECT_FALSE(cfg->HasAppCfg("ABC_T1", "/opt/gimp"));
  EXPECT_FALSE(cfg->HasAppCfg("ABC_T1", "  "));
  EXPECT_FALSE(cfg->HasAppCfg("ABC_M2", "C:\\Apps\\Painter.exe"));  // "Apps" is no array
  EXPECT_EQ(cfg->GetAppPathList("ABC_T1"),
            (std::vector<std::string>{"C:\\Apps\\Painter.exe", "D:\\Other\\painter.exe",
                                      "E:/sketch/Sketch.app.exe"}));
}

TEST_F(EKeyCfgTest, TabletOptionsAndTheirDefaults) {
  // 273 = 0x111: express keys, multimedia, notice.
  EXPECT_NE(cfg->IsTabFuncOptOn("ABC_T1", ps::kKindHKey), 0);
  EXPECT_EQ(cfg->IsTabFuncOptOn("ABC_T1", ps::kKindSKey), 0);
  EXPECT_EQ(cfg->IsTabFuncOptOn("ABC_T1", ps::kKindMKey), 0);
  EXPECT_EQ(cfg->IsTabFuncOptOn("ABC_T1", 2), 0);
  EXPECT_NE(cfg->IsMultimediaKeyOn("ABC_T1"), 0);
  EXPECT_EQ(cfg->IsTouchKeyOn("ABC_T1"), 0);
  EXPECT_NE(cfg->IsKeyFuncNoticeOn("ABC_T1"), 0);
  for (int kind = 0; kind <= 4; ++kind) EXPECT_EQ(cfg->IsTabFuncOptOn("ABC_M2", kind), 1) << kind;
  EXPECT_EQ(cfg->IsMultimediaKeyOn("ABC_M2"), 0);
  EXPECT_EQ(cfg->IsKeyFuncNoticeOn("ABC_M2"), 0);
  EXPECT_EQ(cfg->IsTabFuncOptOn("ABC_NONE", 0), 0);
  EXPECT_EQ(cfg->GetKeyCfgGroupNum("ABC_T1"), 2);
  EXPECT_EQ(cfg->GetKeyCfgGroupNum("ABC_NONE"), 0);
  EXPECT_EQ(cfg->GetScreenNum("ABC_T1"), 1);
  EXPECT_EQ(cfg->GetScreenNum("ABC_M2"), 0);
  EXPECT_EQ(cfg->GetScreenNum("ABC_NONE"), -1);
  Json::Value copy;
  ASSERT_TRUE(cfg->CopyDevEKeyCfg("  ABC_M2 ", copy));
  EXPECT_TRUE(copy.isMember("Apps"));
  EXPECT_FALSE(cfg->CopyDevEKeyCfg("ABC_NONE", copy));
}

TEST_F(EKeyCfgTest, BadFilesLeaveAnEmptyDocument) {
  const std::pair<const char*, std::string> files[] = {
      {"missing", ""}, {"truncated", std::string(kDoc).substr(0, 40)}, {"array", "[1,2]"},
      {"zero first", std::string(1, '\0') + kDoc}};
  for (const auto& [name, text] : files) {
    auto file = dir.path() / "bad.dt";
    std::filesystem::remove(file);
    if (std::string(name) != "missing") WriteText(file, text);
    ASSERT_TRUE(cfg->LoadEKeyCfg(path));
    EXPECT_FALSE(cfg->LoadEKeyCfg(file)) << name;
    EXPECT_EQ(cfg->GetScreenNum("ABC_T1"), -1) << name;
    EXPECT_EQ(cfg->IsTabFuncOptOn("ABC_T1", 0), 0) << name;
  }
  EXPECT_FALSE(logs.empty());
}

TEST_F(EKeyCfgTest, SwitchScreenWrapsByModelKind) {
  WriteText(path, R"({"ABC_M16": {"ScreenNum": 0}, "ABC_T1": {"ScreenNum": 0}})");
  ASSERT_TRUE(cfg->LoadEKeyCfg(path));
  std::vector<int> display, tablet;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(cfg->SwitchScreenNum("abc_m16", monitors));
    display.push_back(cfg->GetScreenNum("ABC_M16"));
    ASSERT_TRUE(cfg->SwitchScreenNum("ABC_T1", monitors));
    tablet.push_back(cfg->GetScreenNum("ABC_T1"));
  }
  EXPECT_EQ(display, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(tablet, (std::vector<int>{1, 2, -1, 0}));
  Json::Value onDisk = ReadJson(path);
  EXPECT_EQ(onDisk["ABC_M16"]["ScreenNum"].asInt(), 1);
  EXPECT_EQ(onDisk["ABC_T1"]["ScreenNum"].asInt(), 0);
  std::string text = ReadText(path);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\0');
  EXPECT_EQ(text.find_first_of("\n "), std::string::npos);  // compact
}

TEST_F(EKeyCfgTest, SwitchScreenOutOfRangeAndSingleMonitor) {
  WriteText(path, R"({"ABC_T1": {"ScreenNum": 7}, "ABC_M1": {"ScreenNum": -4}})");
  ASSERT_TRUE(cfg->LoadEKeyCfg(path));
  ASSERT_TRUE(cfg->SwitchScreenNum("ABC_T1", monitors));
  EXPECT_EQ(cfg->GetScreenNum("ABC_T1"), -1);  // past the count: wraps, never 8
  ASSERT_TRUE(cfg->SwitchScreenNum("ABC_M1", monitors));
  EXPECT_EQ(cfg->GetScreenNum("ABC_M1"), 0);
  monitors = 1;
  std::string before = ReadText(path);
  EXPECT_FALSE(cfg->SwitchScreenNum("ABC_T1", monitors));
  EXPECT_FALSE(cfg->SwitchScreenNum("ABC_NONE", monitors));
  EXPECT_EQ(ReadText(path), before);
}

TEST_F(EKeyCfgTest, WriteBackKeepsWhatTheSettingsApplicationSavedSince) {
  WriteText(path, R"({"ABC_T1": {"ScreenNum": 0, "MouseSpeed": 1.0}})");
  ASSERT_TRUE(cfg->LoadEKeyCfg(path));
  // Penpanel saves a change after our load...
  WriteText(path, R"({"ABC_T1": {"ScreenNum": 0, "MouseSpeed": 1.5, "RotateAngle": 90}, "NEW_DEV": {}})");
  ASSERT_TRUE(cfg->SwitchScreenNum("ABC_T1", monitors));
  EXPECT_EQ(lockTaken, 1);
  Json::Value onDisk = ReadJson(path);
  EXPECT_EQ(onDisk["ABC_T1"]["ScreenNum"].asInt(), 1);
  EXPECT_EQ(onDisk["ABC_T1"]["MouseSpeed"].asDouble(), 1.5);  // ...and keeps it
  EXPECT_EQ(onDisk["ABC_T1"]["RotateAngle"].asInt(), 90);
  EXPECT_TRUE(onDisk.isMember("NEW_DEV"));
}

// The write-back is the text Penpanel writes: a record's custom name and key
// codes above 255 stay as stored, numbers keep 16 digits (0.1 stays 0.1).
TEST_F(EKeyCfgTest, WriteBackKeepsRecordsAndNumbersAsPenpanelWritesThem) {
  const std::string record =
      R"({"AppPath":"","CombKeyMask":1,"CustomName":"Mine","EKFunc":1,"KeyGroupNum":0,"Keys":[256,65,-1],)"
      R"("ModifyKeyForMouse":0,"MouseKeyFun":0,"Multimedia":0,"PluginAppPath":"","PluginCmd":"","PreciseV":0,)"
      R"("ScrollV":0,"ShowFunc":2,"Text":"","ToolFun":0,"VKeyBoardNum":0,"mekIndex":0})";
  WriteText(path, R"({"ABC_T1":{"HKeys":{"key0":)" + record + R"(},"MouseSpeed":0.1,"ScreenNum":0}})" + '\0');
  ASSERT_TRUE(cfg->LoadEKeyCfg(path));
  ps::ZKeyFunc f;
  const Json::Value& stored = cfg->Document()["ABC_T1"]["HKeys"]["key0"];
  ASSERT_TRUE(ps::ParseKeyFunc(stored, f));
  EXPECT_EQ(ps::KeyCodeBytes(f.Keys), (std::vector<uint8_t>{0, 65, 255}));  // the keys Penhost presses
  ASSERT_TRUE(cfg->SwitchScreenNum("ABC_T1", monitors));
  EXPECT_EQ(ReadText(path), R"({"ABC_T1":{"HKeys":{"key0":)" + record + R"(},"MouseSpeed":0.1,"ScreenNum":1}})" + '\0');
}

TEST_F(EKeyCfgTest, WriteBackWithoutTheFileLockLeavesTheFile) {
  std::string before = ReadText(path);
  lockAvailable = false;
  ASSERT_TRUE(cfg->SwitchScreenNum("ABC_T1", monitors));
  EXPECT_EQ(cfg->GetScreenNum("ABC_T1"), 2);  // the change stays in memory
  EXPECT_EQ(ReadText(path), before);
  EXPECT_FALSE(logs.empty());
}

TEST_F(EKeyCfgTest, DamagedFileIsReplacedByTheDocument) {
  WriteText(path, "{\"ABC_T1\": ");
  ASSERT_TRUE(cfg->SwitchScreenNum("ABC_T1", monitors));
  Json::Value onDisk = ReadJson(path);
  EXPECT_EQ(onDisk["ABC_T1"]["ScreenNum"].asInt(), 2);
  EXPECT_EQ(onDisk["ABC_T1"]["KeyCfgGroupNum"].asInt(), 2);
}

TEST_F(EKeyCfgTest, ReloadUsesTheStoredPath) {
  auto other = dir.path() / "other.dt";
  WriteText(other, R"({"ABC_T1": {"ScreenNum": 5}})");
  ASSERT_TRUE(cfg->LoadEKeyCfg(other));
  EXPECT_EQ(cfg->GetScreenNum("ABC_T1"), 5);
  cfg->ReloadEKeyCfg();
  EXPECT_EQ(cfg->GetScreenNum("ABC_T1"), 1);
  ps::ZEKeyCfg fresh;
  fresh.ReloadEKeyCfg();  // no path yet: an empty document
  EXPECT_EQ(fresh.GetScreenNum("ABC_T1"), -1);
}

}  // namespace
