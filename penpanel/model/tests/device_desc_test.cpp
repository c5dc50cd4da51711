// The device description readers on a small fixture, and the shipped data.rs.

#include "penpanel/base/language.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/model/device_info.h"
#include "penpanel/model/tests/model_fixture.h"

#include "foundation/json_helpers.h"

namespace penpanel {
namespace {

using testing::ModelTest;

constexpr const char* kCfg = R"({
  "ABC_DEV01": {"hkeyNum": 3, "skeyNum": 4, "mkeyNum": 1, "Langs": 0, "EnableKeyGroup": true, "battery": "yes",
                "penModel": "P1", "MKeyConfig": {"MKey0": {"MKeyType": 4, "FuncGroupCount": 2}}},
  "ABC_DEV02": {"Langs": 5, "skeyNum": 4},
  "abc_dev03": {"hkeyNum": 1}})";
// HKeys skips key1 and jumps to key50, two soft-key areas are 103 long, which four keys cannot
// share evenly, and both pens have PenID 7, so the look-up has to choose.
constexpr const char* kLayout = R"({
  // comments are allowed
  "ABC_DEV01": {"Size": {"width": 300, "height": 200}, "WorkArea": {"Pos": {"left": 10, "top": 10, "right": 110, "bottom": 60}},
                "HKeys": {"key0": {"Pos": {"left": 1, "top": 2, "right": 3, "bottom": 4}, "KeyCode0": 257, "FuncType": 1, "StatuImg": "k0.png"},
                          "key2": {"Name": "two"}, "key50": {}},
                "MKeys": {"key0": {"KeyCode0": 64, "KeyCode1": 65}, "key1": {}},
                "SKeyArea": {"Pos": {"left": 0, "top": 0, "right": 103, "bottom": 20}}},
  "ABC_DEV02": {"SKeyArea": {"Pos": {"left": 0, "top": 0, "right": 20, "bottom": 103}}},
  "ABC_DEV04": {"SKeyArea": {"Pos": {"left": 0, "top": 0, "right": 50, "bottom": 10}}, "HKeys": []},
  "Pen_A": {"PenID": 7, "HKeys": {"key0": {}, "key1": {"FuncType": 3}}},
  "Pen_B": {"PenID": 7},
  "EKeyView": {"ABC_DEV01": [{"EKeyType": 0, "nNum": 2, "x": 1}]}})";

class DeviceDesc : public ModelTest {
 protected:
  // The base installs the model and loads the shipped tables, so the small texts must come after
  // it to be the ones read.
  void SetUp() override {
    ModelTest::SetUp();
    LoadTabletCfgText(kCfg);
    LoadTabletLayoutText(kLayout);
  }
};

std::vector<int> Widths(const std::vector<LayoutKey>& keys, bool rows) {
  std::vector<int> out;
  for (const LayoutKey& k : keys) out.push_back(rows ? k.rect.bottom - k.rect.top : k.rect.right - k.rect.left);
  return out;
}

TEST_F(DeviceDesc, CapabilitiesLanguagesAndDials) {
  sTabletCfg cfg;
  ASSERT_TRUE(GetDevCfg("ABC_DEV01", cfg));
  EXPECT_EQ(cfg.hkeyNum, 3);
  EXPECT_TRUE(cfg.EnableKeyGroup);
  EXPECT_FALSE(cfg.battery);  // a text is not a flag
  EXPECT_EQ(cfg.penModel, QStringLiteral("P1"));
  EXPECT_FALSE(GetDevCfg("abc_dev01", cfg));  // the capability look-up is exact
  // A stored 0 is reported as -1, which leaves 0 to mean that the model has no description.
  EXPECT_EQ(GetDevLangs("ABC_DEV01"), -1);
  EXPECT_EQ(GetDevLangs("ABC_DEV02"), 5);
  EXPECT_EQ(GetDevLangs("NONE"), 0);
  int type = 0, groups = 0;
  ASSERT_TRUE(GetDialLayout("ABC_DEV01", 0, type, groups));
  EXPECT_EQ(std::make_pair(type, groups), std::make_pair(4, 2));
  EXPECT_FALSE(GetDialLayout("ABC_DEV01", 1, type, groups));
}

TEST_F(DeviceDesc, LayoutKeysAndSoftKeyCells) {
  // Passed by reference: the layout look-up ignores case and rewrites the name to the table's
  // spelling, hence a variable and not a literal.
  QString model = "abc_dev01";
  TabletLayout l;
  ASSERT_TRUE(GetTabletLayoutRec(model, l));
  EXPECT_EQ(model, QStringLiteral("ABC_DEV01"));
  EXPECT_EQ(l.image, QStringLiteral("DevImg/ABC_DEV01/ABC_DEV01.png"));
  ASSERT_EQ(l.hkeys.size(), 2u);  // key0 and key2; key50 is beyond the keys read
  // The id keeps the number from the file, so after the gap at key1 the list position (1) and the
  // key number (2) differ.
  EXPECT_EQ(l.hkeys[1].id, QStringLiteral("HKey2"));
  // 257 is 0x101, so 1 remains.
  EXPECT_EQ(l.hkeys[0].keyCode0, 1);  // the low 8 bits
  EXPECT_EQ(l.hkeys[0].rect, (LayoutRect{1, 2, 3, 4}));
  ASSERT_EQ(l.mkeys.size(), 1u);  // mkeyNum 1
  EXPECT_EQ(l.mkeys[0].keyCode1, 65);
  // 103 divided by 4 is 25 with 3 left over, and the first three cells take one extra each: 26 +
  // 26 + 26 + 25 = 103.
  EXPECT_EQ(Widths(l.skeys, false), (std::vector<int>{26, 26, 26, 25}));
  EXPECT_EQ(HitTestSoftKey("ABC_DEV01", 0, 0, 100, 100), 0);

  model = "ABC_DEV02";
  ASSERT_TRUE(GetTabletLayoutRec(model, l));
  // This area is taller than wide (20 by 103), so the same split runs downwards.
  EXPECT_EQ(Widths(l.skeys, true), (std::vector<int>{26, 26, 26, 25}));
  EXPECT_EQ(l.skeys[1].rect.top, 26);

  // A layout without a capability entry: no dials, one soft key over the area; wrong kinds are empty.
  model = "ABC_DEV04";
  ASSERT_TRUE(GetTabletLayoutRec(model, l));
  ASSERT_EQ(l.skeys.size(), 1u);
  EXPECT_EQ(l.skeys[0].rect, (LayoutRect{0, 0, 50, 10}));
  EXPECT_TRUE(l.hkeys.empty());
  LayoutKey found;
  EXPECT_TRUE(l.FindKey(" SKey0 ", found));
  model = "NONE";
  EXPECT_FALSE(GetTabletLayoutRec(model, l));
  EXPECT_EQ(GetKeyStateImagePath("ABC_DEV01", 0, 0), QStringLiteral("DevImg/ABC_DEV01/k0.png"));
  // A key without "StatuImg" gives an empty path, not the bare folder.
  EXPECT_TRUE(GetKeyStateImagePath("ABC_DEV01", 1, 0).isEmpty());
}

TEST_F(DeviceDesc, PensAndKeyViews) {
  EXPECT_EQ(GetPenLayoutName(7), QStringLiteral("Pen_B"));  // the last match wins
  EXPECT_EQ(GetLayoutPenId("pen_a"), 7);
  EXPECT_EQ(GetLayoutPenId("nothing"), 0);
  EXPECT_TRUE(GetPenLayoutName(9).isEmpty());
  EXPECT_EQ(GetPenKeyIndex(9), -1);
  Json::Value view, entry;
  ASSERT_TRUE(GetEKeyViewCfg("ABC_DEV01", view));
  // An entry matches on "EKeyType" and "nNum" together; type 1 with the same number finds nothing.
  EXPECT_TRUE(FindEKeyViewEntry(view, 0, 2, entry));
  EXPECT_EQ(entry["x"].asInt(), 1);
  EXPECT_FALSE(FindEKeyViewEntry(view, 1, 2, entry));
  EXPECT_FALSE(GetEKeyViewCfg("ABC_DEV02", view));
}

TEST_F(DeviceDesc, DeviceInformationFromPenhost) {
  Json::Value info;
  // The raw string needs its own delimiter, because the bracket and quote that end the product
  // name would close a plain one.
  ASSERT_TRUE(foundation::json::Parse(R"j({"UUID":" u1 ","sDevType":"ABC_DEV01","maxX":100,"bBattery":true,"bLCD":1,"bOSD":"yes",
    "MKeyCfg":[{"MKeyType":4},{"MKeyType":2},{},{},{},{},{"MKeyType":64}],"sProductName":"Pad (big)",
    "sProductName_Abroad":"","Multimedia":{"KeyCount":2,"Key1":{"KeyCode":48,"FuncType":9}}})j", info));
  DeviceInfo d;
  d.FromJson(info);
  // Both true and the number 1 set a bit, while the text "yes" sets none.
  EXPECT_EQ(d.caps, kCapBattery | kCapLCD);
  EXPECT_EQ(d.dialNum, 7);
  // Dials count from 0: index 6 is the seventh entry, and 7 is past the end and gives 0.
  EXPECT_EQ(d.DialType(6), 64);
  EXPECT_EQ(d.DialType(7), 0);
  // The name is cut at the opening bracket, and the space before it stays.
  EXPECT_EQ(d.productName, QStringLiteral("Pad "));
  int type = 0;
  EXPECT_TRUE(d.GetMultimediaKeyFuncType(48, type));
  EXPECT_EQ(type, 9);
  EXPECT_FALSE(d.GetMultimediaKeyFuncType(49, type));
  SetLanguage("CN");
  EXPECT_EQ(d.DisplayName(), QStringLiteral("Pad "));
  SetLanguage("English");
  EXPECT_EQ(d.DisplayName(), QStringLiteral("Pad "));  // the foreign name is empty

  ZDevSet set;
  EXPECT_TRUE(set.AddDev(d));
  EXPECT_FALSE(set.AddDev(d));
  DeviceInfo shortCode = d;
  shortCode.uuid = "u2";
  // A six-character code is refused although its UUID is new, while the nine characters of
  // ABC_DEV01 pass.
  shortCode.modelCode = "ABC_D1";
  EXPECT_FALSE(set.AddDev(shortCode));
  DeviceInfo noUuid = d;
  noUuid.uuid = "  ";
  EXPECT_FALSE(set.AddDev(noUuid));
  // The UUID came in as " u1 " and was trimmed, so the bare id finds it; the refused records left
  // no key.
  EXPECT_TRUE(set.FindDev("u1", d));
  EXPECT_EQ(set.Keys(), QStringList{"u1"});
}

// The world's tables are the shipped ones.
using ShippedDeviceDesc = ModelTest;

TEST_F(ShippedDeviceDesc, DescriptionsHaveLayoutsAndDefaults) {
  for (const char* model : {"NORVI_DEV01", "NORVI_DEV07", "NORVI_M22T"}) {
    QString m = model;
    TabletLayout l;
    EXPECT_TRUE(GetTabletLayoutRec(m, l)) << model;
    sTabletCfg cfg;
    EXPECT_TRUE(GetDevCfg(model, cfg)) << model;
    // The reader does not enforce this match (the small fixture has hkeyNum 3 but two keys), so
    // the shipped tables are checked for it here.
    EXPECT_EQ(static_cast<int>(l.hkeys.size()), cfg.hkeyNum) << model;
  }
}

}  // namespace
}  // namespace penpanel
