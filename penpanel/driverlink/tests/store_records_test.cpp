// Key groups, pen settings, screen mapping and application sections of the
// express-key store, on small EKeySetting.dt fragments.

#include "foundation/json_helpers.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/driverlink/app_sections.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/driverlink/pen_cfg.h"
#include "penpanel/driverlink/screen_map.h"
#include "penpanel/driverlink/tests/link_fixture.h"

namespace penpanel {
namespace {

using testing::LinkTest;

class StoreRecords : public LinkTest {
 protected:
  Json::Value& Section(const char* model = "M") { return EKeyDocument()[model]; }
};

TEST_F(StoreRecords, LegacyKeyMapsMoveIntoTheCurrentGroupAndAreSaved) {
  WriteStore(R"({"M":{"HKeys":{"key0":{"EKFunc":1,"Keys":[65]},"key50":{"EKFunc":1}}}})");
  TabFuncCfg rec;
  ASSERT_TRUE(LoadTabFuncCfgOf("M", "", rec));
  EXPECT_EQ(rec.TabFuncOpts, kTabOptsAbsent);  // what Penhost reads without options
  ASSERT_EQ(rec.HKeys.size(), 1u);  // key50 is beyond the keys read
  EXPECT_EQ(rec.HKeys["key0"].Keys, std::vector<int32_t>{65});
  const Json::Value saved = StoreJson();
  EXPECT_TRUE(saved["M"]["KeyGroup"]["0"]["HKeys"].isObject());
  EXPECT_TRUE(saved["M"]["KeyGroup"]["0"]["SKeys"].isNull());
  EXPECT_TRUE(saved["M"]["HKeys"].isObject());  // the old member stays
  EXPECT_EQ(m_Bus->Count(msg::UIConfigChanged), 1);

  // A new current group starts from the legacy maps.
  SetKeyGroupIndexOf("M", 2);
  ASSERT_TRUE(LoadTabFuncCfgOf("M", "", rec));
  EXPECT_EQ(rec.HKeys.size(), 1u);
  EXPECT_TRUE(StoreJson()["M"]["KeyGroup"]["2"].isObject());
}

TEST_F(StoreRecords, OptionsBrightnessAndKeyNames) {
  WriteStore(R"({"M":{"EnableHKey":true,"Brightness":0},"N":{"TabFuncOpts":"x"}})");
  TabFuncCfg rec;
  ASSERT_TRUE(LoadTabFuncCfgOf("M", "", rec));
  EXPECT_EQ(rec.TabFuncOpts, 0x51u);
  EXPECT_EQ(rec.GetBrightness(), 1);
  rec.SetBrightness(9);
  EXPECT_EQ(rec.Brightness, 5);
  struct Row {
    int index;
    uint32_t bit;
  } bits[] = {{0, 0x1}, {1, 0x2}, {2, 0x4}, {3, 0x10}, {4, 0x20}, {5, 0x40}, {6, 0x80}, {7, 0x100}, {8, 0x200}};
  for (const Row& r : bits) {
    TabFuncCfg c;
    c.SetOpt(r.index, true);
    EXPECT_EQ(c.TabFuncOpts, r.bit) << r.index;
    EXPECT_EQ(c.GetOpt(r.index), 1);
  }
  TabFuncCfg none;
  none.SetOpt(9, true);
  EXPECT_EQ(none.TabFuncOpts, 0u);
  sKeyFunc k;
  k.EKFunc = kFuncTool;
  rec.SetKeyFuncByName("SKey2", k);
  sKeyFunc out;
  EXPECT_TRUE(rec.GetKeyFuncByName("SKey2", out));
  EXPECT_TRUE(rec.SKeys.count("key2"));
  EXPECT_FALSE(rec.GetKeyFuncByName("Key2", out));
  ASSERT_TRUE(LoadTabFuncCfgOf("N", "", rec));  // options of the wrong kind read as absent
  EXPECT_EQ(rec.TabFuncOpts, kTabOptsAbsent);
  EXPECT_FALSE(LoadTabFuncCfgOf("NONE", "", rec));
}

TEST_F(StoreRecords, DialInLayoutFormIsConvertedAndWrittenBack) {
  WriteStore(R"({"M":{"KeyGroup":{"0":{"MKeys":{"MKey1":{"MKeyType":4,"FuncGroupCount":2,
    "group0":{"CurMuxFuncClass":1,"Default":{"MuxFuncClass":1,"CurFuncIndex":2},"Custom":{},"Mouse":{},"Multimedia":{}}}}}}}})");
  DialMap dials;
  ASSERT_TRUE(LoadDialMapOf("M", "", dials));
  ASSERT_TRUE(dials.count("MKey1"));
  EXPECT_EQ(dials["MKey1"].Number, 1);
  const Json::Value saved = StoreJson()["M"]["KeyGroup"]["0"]["MKeys"]["MKey1"];
  EXPECT_EQ(saved["Sensibility"].asInt(), 1);
  EXPECT_EQ(saved["mapMuxFunc"]["FuncGroup_0"]["Default"]["CurFuncIndex"].asInt(), 2);
}

TEST_F(StoreRecords, PenOptionsFromLegacyMembersAndClamps) {
  struct Row {
    const char* section;
    uint32_t opts;
  } rows[] = {{R"({"GameMode":true})", 0x53},
              {R"({"MouseMode":true})", 0x4B},
              {R"({})", 0x47},
              {R"({"WinInk":true,"MouseMode":false})", 0x47},
              {R"({"PenFuncOpt":135})", 135}};
  for (const Row& r : rows) {
    WriteStore(std::string(R"({"M":)") + r.section + "}");
    PenCfg pen;
    ASSERT_TRUE(LoadPenFuncOptOf("M", "", pen));
    EXPECT_EQ(pen.PenFuncOpt, r.opts) << r.section;
  }
  WriteStore(R"({"M":{"MouseSpeed":-2,"MaxPressSensitivity":0}})");
  PenCfg pen;
  ASSERT_TRUE(LoadPenFuncOptOf("M", "", pen));
  EXPECT_EQ(pen.MouseSpeed, 0.0f);
  EXPECT_EQ(pen.MaxPressSensitivity, 1);
  pen.SetOpt(7, true);
  EXPECT_EQ(pen.GetOpt(7), 1);
  pen.SetOpt(8, true);
  EXPECT_EQ(pen.PenFuncOpt & 0x100, 0u);
}

TEST_F(StoreRecords, NewPenGetsDefaultButtonsWithTheEraser) {
  // PEN_P02 of the shipped layouts: three keys, the eraser is the one of FuncType 3.
  WriteStore(R"({"NORVI_DEV07":{"Ctr0X":5}})");
  PenCfg pen;
  ASSERT_TRUE(LoadPenCfgOf("NORVI_DEV07", 2, "", pen));
  const Json::Value entry = StoreJson()["NORVI_DEV07"]["DPens"]["PenID_2"]["DefaultSetting"];
  ASSERT_TRUE(entry.isObject()) << StoreJson().toStyledString();
  EXPECT_EQ(entry["PCurve"]["Ctr0X"].asInt(), 5);
  EXPECT_EQ(entry["Keys"]["key0"]["EKFunc"].asUInt(), 0u);
  EXPECT_EQ(entry["Keys"]["key1"]["EKFunc"].asUInt(), kFuncCombo);
  EXPECT_EQ(entry["Keys"]["key1"]["Keys"][0].asInt(), 69);
  ASSERT_EQ(GetPenKeyIndex(2), 2);  // the eraser wins over the right button
  EXPECT_EQ(entry["Keys"]["key2"]["EKFunc"].asUInt(), kFuncTool);
  EXPECT_EQ(entry["Keys"]["key2"]["ToolFun"].asInt(), 2);
  sKeyFunc out;
  EXPECT_TRUE(pen.GetKeyFunc("HKey1", out));
  EXPECT_EQ(m_Bus->Count(msg::UIConfigChanged), 1);

  // An entry with keys but no curve reads a curve of zeros; saving keeps an empty key map empty.
  WriteStore(R"({"M":{"DPens":{"PenID_3":{"DefaultSetting":{"Keys":{}}}}}})");
  ASSERT_TRUE(LoadPenCfgOf("M", 3, "", pen));
  EXPECT_EQ(pen.Ctr2Y, 0);
  pen.Keys.clear();
  pen.Ctr1X = 77;
  ASSERT_TRUE(SavePenCfgOf("M", 3, "", pen));
  const Json::Value e = StoreJson()["M"]["DPens"]["PenID_3"]["DefaultSetting"];
  EXPECT_EQ(e["PCurve"]["Ctr1X"].asInt(), 77);
  EXPECT_TRUE(e["Keys"].isObject() && e["Keys"].empty());
}

TEST_F(StoreRecords, ScreenMappingReadsFloatsOnlyAndKeysAreasByTitleAndScreen) {
  WriteStore(R"({"M":{"Left":0.2,"Right":1,"AreaModel":2,"ScreenNum":1,
    "ScreenData":{"DefaultSetting":{"0":{"ScreenMapAreaLeft":0.5}}}},"W":{"Left":0.2,"AreaModel":0}})");
  ScreenMapCfg m;
  ASSERT_TRUE(LoadScreenMapCfgOf("M", "", m));
  EXPECT_FLOAT_EQ(m.Left, 0.2f);
  EXPECT_FLOAT_EQ(m.Right, 1.0f);  // the integer 1 reads as absent, which is 1.0 too
  EXPECT_FLOAT_EQ(m.ScreenMapAreaLeft, 0.0f);  // screen 1 has no area: the whole screen
  ASSERT_TRUE(LoadScreenMapCfgOf("W", "", m));
  EXPECT_FLOAT_EQ(m.Left, 0.0f);  // area mode 0 is the whole tablet

  m.ScreenNum = 1;
  m.ScreenMapAreaRight = 0.75f;
  ASSERT_TRUE(SaveScreenMapCfgOf("M", "C:/Apps/Paint.exe", m));
  const Json::Value saved = StoreJson()["M"];
  EXPECT_FLOAT_EQ(saved["ScreenData"]["Paint"]["1"]["ScreenMapAreaRight"].asFloat(), 0.75f);
  EXPECT_EQ(saved["ScreenNum"].asInt(), 1);

  EXPECT_TRUE(RemoveCalibrationOf("M"));
  EXPECT_TRUE(StoreJson()["M"].isMember("CalibrateParam"));
  EXPECT_TRUE(StoreJson()["M"]["CalibrateParam"].isNull());
  ASSERT_TRUE(SetCalibrationOf("M", {1, 2, 3}));
  EXPECT_EQ(StoreJson()["M"]["CalibrateParam"].size(), 3u);
  EXPECT_TRUE(RemoveCalibrationOf("M"));
  EXPECT_TRUE(StoreJson()["M"]["CalibrateParam"].isArray());
  EXPECT_FALSE(SetCalibrationOf("NONE", {1}));

  NamedScreenArea area;
  EXPECT_TRUE(ReadScreenArea(WriteScreenArea({0.1f, 0.9f, 0.2f, 0.8f, "DISPLAY1"}), area));
  EXPECT_EQ(area.ScreenName, QStringLiteral("DISPLAY1"));
  Json::Value bad = WriteScreenArea(area);
  bad.removeMember("ScreenName");
  EXPECT_FALSE(ReadScreenArea(bad, area));
}

TEST_F(StoreRecords, ApplicationSectionsMatchByFileName) {
  WriteStore(R"({"M":{"Apps":[{"AppPath":"C:/Apps/Paint.exe","Ctr0X":1},{"AppPath":"D:/mspaint.exe","Ctr0X":2},
    {"AppPath":"   "},{"AppPath":7}],
    "DPens":{"PenID_1":{"Paint":{"Keys":{}},"DefaultSetting":{"Keys":{}}}},"ScreenData":{"Paint":{},"mspaint":{}}}})");
  EXPECT_EQ(ListAppPathsOf("M"), (QStringList{"C:/Apps/Paint.exe", "D:/mspaint.exe"}));
  const Json::Value* paint = FindAppSectionOf("M", "paint.exe");
  ASSERT_TRUE(paint);
  EXPECT_EQ((*paint)["Ctr0X"].asInt(), 1);  // not mspaint
  EXPECT_EQ((*FindAppSectionOf("M", "D:\\MSPAINT.EXE"))["Ctr0X"].asInt(), 2);
  EXPECT_EQ(FindAppSectionOf("M", "krita"), &Section());
  EXPECT_EQ(FindAppPathOf("M", "  c:/apps/paint.exe "), QStringLiteral("Paint.exe"));
  EXPECT_TRUE(FindAppPathOf("M", "paint.exe").isEmpty());
  EXPECT_EQ(FindAppPathContaining("M", "Paint"), QStringLiteral("C:/Apps/Paint.exe"));
  EXPECT_EQ(AppTitleOf("C:\\Apps\\Paint.exe"), QStringLiteral("Paint"));
  EXPECT_EQ(AppTitleOf(""), QStringLiteral("DefaultSetting"));

  // Removing takes the element and the title's data; an unknown path removes nothing.
  EXPECT_TRUE(RemoveAppSectionOf("M", "C:/Apps/Notepad.exe").isEmpty());
  EXPECT_TRUE(RemoveAppSectionOf("M", "").isEmpty());
  EXPECT_TRUE(StoreJson()["M"]["DPens"]["PenID_1"].isMember("Paint"));
  EXPECT_EQ(RemoveAppSectionOf("M", "c:/apps/paint.exe"), QStringLiteral("Paint.exe"));
  const Json::Value saved = StoreJson()["M"];
  EXPECT_EQ(saved["Apps"].size(), 3u);
  EXPECT_FALSE(saved["DPens"]["PenID_1"].isMember("Paint"));
  EXPECT_TRUE(saved["DPens"]["PenID_1"].isMember("DefaultSetting"));
  EXPECT_FALSE(saved["ScreenData"].isMember("Paint"));
  EXPECT_TRUE(saved["ScreenData"].isMember("mspaint"));
}

TEST_F(StoreRecords, AddedApplicationTakesTheTemplate) {
  WriteStore(R"({"NORVI_DEV07":{"KeyCfgGroupNum":0,"KeyGroup":{"0":{"HKeys":{"key0":{"EKFunc":4}}}}},
    "X_UNKNOWN1":{"KeyGroup":{"0":{"HKeys":{"key3":{"EKFunc":2}}}}}})");
  EXPECT_EQ(AddAppSectionOf("NORVI_DEV07", "/usr/bin/krita"), QStringLiteral("krita"));
  Json::Value app = StoreJson()["NORVI_DEV07"]["Apps"][0];
  EXPECT_EQ(app["AppPath"].asString(), "/usr/bin/krita");
  EXPECT_TRUE(app["KeyGroup"]["0"]["HKeys"].isMember("key7"));  // the shipped default's keys
  EXPECT_EQ(AddAppSectionOf("X_UNKNOWN1", "/usr/bin/gimp"), QStringLiteral("gimp"));
  app = StoreJson()["X_UNKNOWN1"]["Apps"][0];
  EXPECT_EQ(app["KeyGroup"]["0"]["HKeys"]["key3"]["EKFunc"].asInt(), 2);  // the current maps
  EXPECT_TRUE(AddAppSectionOf("NONE", "/x").isEmpty());
}

}  // namespace
}  // namespace penpanel
