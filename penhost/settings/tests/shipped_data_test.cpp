// The device descriptions and tuning files the suite ships: every model
// parses, codes are unique, layouts fit their models.

#include "fixture_files.h"
#include "penhost/settings/key_func.h"
#include "penhost/settings/path_text.h"
#include "penhost/settings/tablet_desc.h"
#include "penhost/settings/tuning_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace ps = penhost::settings;

namespace {

// Without the environment variable the path is relative, so the tests must then be started from
// the source root.
std::filesystem::path Resources() {
  const char* src = std::getenv("PENSUITE_SOURCE_DIR");
  return std::filesystem::path(src ? src : ".") / "resources";
}

// The program folder the build fills: data.rs and the loose tuning files.
std::filesystem::path ProgramDir() {
  // The fallback is relative too, and the folder must have been filled by a build before the tests
  // that use it can pass.
  const char* bin = std::getenv("PENSUITE_BIN_DIR");
  return std::filesystem::path(bin ? bin : "build/bin");
}

// The cfg table mixes devices and pens. A pen's mkeyNum is null or absent, and JsonCpp reads both
// as null; a device with no dials has the number 0 and still counts as a device.
bool IsDevice(const Json::Value& member) { return !member["mkeyNum"].isNull(); }

// The right and bottom edges are exclusive, so they may equal the width and height. An empty or
// inverted rectangle fails.
bool Inside(const ps::ZRect& r, int w, int h) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= w && r.bottom <= h;
}

class ShippedDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string cfg = settings_test::ReadText(Resources() / "data" / ps::kTabletCfgEntry);
    std::string layout = settings_test::ReadText(Resources() / "data" / ps::kTabletLayoutEntry);
    // ReadText gives an empty string for a file it can't read, and back() on an empty string is
    // undefined, so this must stay an ASSERT ahead of the next check.
    ASSERT_FALSE(cfg.empty());
    EXPECT_EQ(cfg.back(), '\0');  // compact text and one zero byte, as both readers expect
    EXPECT_EQ(cfg.find('\n'), std::string::npos);
    ASSERT_TRUE(desc.LoadTabletCfgText(cfg));
    ASSERT_TRUE(desc.LoadTabletLayoutText(layout));
  }
  ps::ZTabletDesc desc;
};

// The first pass checks each entry against its layout and collects the pen codes. The penModel
// references wait for a second pass, because a device can sort before the pen it names.
TEST_F(ShippedDataTest, EveryModelParsesAndFitsItsLayout) {
  const Json::Value& cfg = desc.CfgDocument();
  std::set<std::string> pens;
  for (const std::string& code : cfg.getMemberNames()) {
    SCOPED_TRACE(code);
    // Lookups accept a code in any case, so the table itself keeps to one spelling, upper case.
    EXPECT_EQ(code, ps::UpperAscii(code));
    ps::ZDevCfgInfo info;
    ASSERT_TRUE(desc.GetDevCfgInfo(code, info));
    if (!IsDevice(cfg[code])) {
      pens.insert(code);
      continue;
    }
    EXPECT_FALSE(info.ProductName.empty());
    EXPECT_FALSE(info.ProductName_Abroad.empty());
    // The MKeys list has to match the announced count, so a dial can't be declared without its
    // configuration.
    ASSERT_EQ(info.MKeys.size(), static_cast<size_t>(info.mkeyNum));
    for (const ps::ZMKeyConfig& dial : info.MKeys) {
      EXPECT_GE(dial.FuncGroupCount, 1);
      EXPECT_LE(dial.FuncGroupCount, 4);
      EXPECT_TRUE(dial.MKeyType == 1 || dial.MKeyType == 4 || dial.MKeyType == 64) << dial.MKeyType;
    }
    if (info.bMultimedia) {
      int count = info.Multimedia["KeyCount"].asInt();
      EXPECT_GT(count, 0);
      // The keys are named Key0 up to KeyCount - 1. Each is looked up by its KeyCode, as a caller
      // would do it, and must lead to a function other than 0.
      for (int i = 0; i < count; ++i) {
        ps::ZKeyFunc func;
        EXPECT_TRUE(info.FindMultimediaKey(info.Multimedia["Key" + std::to_string(i)]["KeyCode"].asInt(), func));
        EXPECT_NE(func.EKFunc, 0u);
      }
    }
    ps::ZTabletLayout layout;
    ASSERT_TRUE(desc.LoadLayoutOfDev(code, layout));
    // The key counts in the cfg table and the keys drawn in the layout are kept in two separate
    // files, and only this comparison ties them together.
    EXPECT_EQ(layout.hkeys.size(), static_cast<size_t>(info.hkeyNum));
    EXPECT_EQ(layout.mkeys.size(), static_cast<size_t>(info.mkeyNum));
    EXPECT_EQ(layout.skeys.size(), static_cast<size_t>(info.skeyNum));
    EXPECT_TRUE(Inside(layout.workArea, layout.width, layout.height));
    // One set serves express keys and dials together, because GetLayoutKeyName searches both by
    // the same code. If a dial shared a code with an express key, the express key would hide it.
    std::set<int> codes;
    for (const auto* keys : {&layout.hkeys, &layout.mkeys, &layout.skeys}) {
      for (const ps::ZKeyItem& key : *keys) {
        EXPECT_TRUE(Inside(key.rect, layout.width, layout.height)) << key.index;
        // Soft keys are cells cut from a strip and not keys with a code of their own, so only
        // their rectangles are checked.
        if (keys == &layout.skeys) continue;
        EXPECT_NE(key.KeyCode0, 0) << key.index;
        EXPECT_TRUE(codes.insert(key.KeyCode0).second) << "code " << int(key.KeyCode0);
        // A dial has two codes, and either one leads to it, so both must be unique.
        if (keys == &layout.mkeys) {
          EXPECT_TRUE(codes.insert(key.KeyCode1).second) << "code " << int(key.KeyCode1);
        }
      }
    }
  }
  // An empty penModel is allowed, as NORVI_DEV01 shows. A name that is given must exist both as a
  // pen in the cfg table and as a layout with a PenID.
  for (const std::string& code : cfg.getMemberNames()) {
    std::string penModel = cfg[code]["penModel"].asString();
    if (IsDevice(cfg[code]) && !penModel.empty()) {
      EXPECT_TRUE(pens.count(penModel)) << code;
      // The settings application finds the pen's picture and buttons by this name.
      EXPECT_TRUE(desc.LayoutDocument()[penModel].isMember("PenID")) << code << " " << penModel;
    }
  }
}

// Guards against a data change that quietly drops the last example of some capability, which the
// checks over all models would not notice.
TEST_F(ShippedDataTest, EveryKindOfDeviceIsThere) {
  auto info = [&](const char* code) {
    ps::ZDevCfgInfo i;
    // An EXPECT, because an ASSERT can't be used in a lambda that returns a value.
    EXPECT_TRUE(desc.GetDevCfgInfo(code, i)) << code;
    return i;
  };
  EXPECT_EQ(info("NORVI_DEV01").penModel, "");
  EXPECT_EQ(info("NORVI_DEV02").mkeyNum, 1);
  EXPECT_GT(info("NORVI_DEV04").skeyNum, 0);
  EXPECT_TRUE(info("NORVI_DEV06").IsTouchHKey);
  EXPECT_TRUE(info("NORVI_DEV07").bMultimedia);
  for (const char* ble : {"NORVI_DEV13", "NORVI_DEV14", "NORVI_DEV15"}) {
    EXPECT_TRUE(info(ble).bluetooth) << ble;
    EXPECT_TRUE(info(ble).battery) << ble;
  }
  EXPECT_EQ(info("GRP007_DEV16").mkeyNum, 2);
  EXPECT_TRUE(info("NORVI_M16").isMonitor);
  EXPECT_TRUE(info("NORVI_M22T").isTouchMonitor);
  std::set<int> types;
  // at(0) throws when a model has no dials, so the test fails cleanly instead of reading past an
  // empty list. Together the three models must cover each dial type accepted above.
  for (const char* code : {"NORVI_DEV06", "NORVI_DEV07", "NORVI_DEV14"}) types.insert(info(code).MKeys.at(0).MKeyType);
  EXPECT_EQ(types, (std::set<int>{1, 4, 64}));
}

TEST_F(ShippedDataTest, LayoutsBelongToModelsAndPensHaveUniqueIds) {
  const Json::Value& layout = desc.LayoutDocument();
  std::set<int> penIds;
  for (const std::string& code : layout.getMemberNames()) {
    // This member is neither a device nor a pen, so it has no counterpart in the cfg table.
    if (code == "EKeyView") continue;
    if (layout[code].isMember("PenID")) {
      // GetPenKeyIndex takes the first layout by name that has the wanted PenID, so a second pen
      // with the same id would never be reached.
      EXPECT_TRUE(penIds.insert(layout[code]["PenID"].asInt()).second) << code;
      continue;
    }
    EXPECT_TRUE(desc.CfgDocument().isMember(code)) << code;
  }
  EXPECT_EQ(desc.GetPenKeyIndex(2), 2);  // the eraser button of the three-button pen
  EXPECT_EQ(desc.GetPenKeyIndex(1), -1);
}

TEST(ShippedTuningFilesTest, ParseAsJson) {
  Json::Value root;
  ASSERT_TRUE(foundation::ReadJsonFile((ProgramDir() / ps::kWintabMapModeFile).string(), root, foundation::kJsonTextUtf8));
  EXPECT_TRUE(root.isObject());
  ASSERT_TRUE(foundation::ReadJsonFile((ProgramDir() / ps::kDisableWinInkFile).string(), root, foundation::kJsonTextUtf8));
  EXPECT_TRUE(root.isMember("Using"));
  // The shipped list must not switch off ink for a program it doesn't name.
  ps::ZWinInkDisabledApps apps(ProgramDir() / ps::kDisableWinInkFile);
  EXPECT_FALSE(apps.IsWinInkDisabledApp("anything"));
}

// The fixture above reads the descriptions from the source tree. This goes through the folder
// loaders instead, so a pack that is missing or lacks a description shows up here.
TEST(ShippedDataPackTest, TheProgramFolderPackHoldsTheDescriptions) {
  ps::ZTabletDesc fromPack;
  ASSERT_TRUE(fromPack.LoadTabletCfg(ProgramDir()));
  ASSERT_TRUE(fromPack.LoadTabletLayout(ProgramDir()));
  ps::ZDevCfgInfo info;
  EXPECT_TRUE(fromPack.GetDevCfgInfo("NORVI_DEV02", info));
}

}  // namespace
