// The key-function and dial records: their JSON forms and the texts pages show.

#include "foundation/json_helpers.h"
#include "penpanel/driverlink/key_func.h"
#include "penpanel/driverlink/mux_key_cfg.h"
#include "penpanel/driverlink/tests/link_fixture.h"
#include "penpanel/driverlink/vk_list_store.h"

namespace penpanel {
namespace {

using testing::LinkTest;

Json::Value J(const char* text) {
  Json::Value v;
  EXPECT_TRUE(foundation::json::Parse(text, v)) << text;
  return v;
}

sKeyFunc Rec(uint32_t func, uint16_t mask = 0, std::vector<int32_t> keys = {}) {
  sKeyFunc r;
  r.EKFunc = func;
  r.CombKeyMask = mask;
  r.Keys = std::move(keys);
  return r;
}

class KeyFuncRecord : public LinkTest {};

TEST_F(KeyFuncRecord, TextsFollowThePrecedenceOfTheBits) {
  UseDevice("NORVI_DEV07");
  sKeyFunc mouse = Rec(kFuncCombo | kFuncMouse, kModCtrl, {67});
  mouse.MouseKeyFun = 2;
  sKeyFunc run = Rec(kFuncCombo | kFuncRun, kModCtrl, {65});
  run.AppPath = "/usr/bin/krita";
  sKeyFunc named = Rec(kFuncCombo, kModCtrl, {90});
  named.CustomName = "  Brush ";
  sKeyFunc tool = Rec(kFuncTool | kFuncMultimedia);
  tool.ToolFun = 2;
  tool.Multimedia = 4;
  sKeyFunc show = Rec(kFuncShowWnd);
  show.ShowFunc = 0;
  struct Row {
    const char* what;
    sKeyFunc rec;
    bool shifted;
    const char* text;
  } rows[] = {
      {"no function", Rec(0), false, "无功能"},
      {"key-group switch", Rec(kFuncKeyGroupSwitch), false, ""},
      {"key-group function", Rec(kFuncKeyGroup), false, ""},
      {"ctrl shift a", Rec(kFuncCombo, kModCtrl | kModShift, {65}), false, "Ctrl+Shift+A"},
      {"two keys joined", Rec(kFuncCombo, kModCtrl, {65, 66}), false, "Ctrl+AB"},
      {"modifier alone", Rec(kFuncCombo, kModAlt), false, "Alt"},
      {"numpad digit", Rec(kFuncCombo, 0, {97}), false, "1"},
      {"shifted form", Rec(kFuncCombo, kModShift, {219}), true, "{"},
      {"not shifted", Rec(kFuncCombo, kModShift, {219}), false, "Shift+["},
      {"combo and mouse", mouse, false, "Ctrl+C;鼠标右键"},
      {"run without a path", Rec(kFuncRun), false, "未定义"},
      {"run replaces the combo", run, false, "/usr/bin/krita"},
      {"custom name", named, false, "(Brush)Ctrl+Z"},
      {"tool and media", tool, false, "橡皮擦;播放/暂停"},
      {"show window", show, false, "显示驱动界面"},
      {"precise mode", Rec(kFuncPrecise | kFuncPanScroll), false, "平移/卷动"},
  };
  for (const Row& r : rows) EXPECT_EQ(KeyFuncText(r.rec, QString(), r.shifted), QString::fromUtf8(r.text)) << r.what;
  EXPECT_EQ(KeyComboText(Rec(kFuncCombo, kModCtrl, {65, 66}), false), QStringLiteral("Ctrl+A B "));

  UseDevice(kCustomNameOnlyModel);
  EXPECT_EQ(KeyFuncText(named, QString(), false), QStringLiteral("Brush"));
}

TEST_F(KeyFuncRecord, VirtualKeyboardTextNamesTheModelsKeyboard) {
  UseDevice("NORVI_DEV07");
  SetVKeyBoardList("NORVI_DEV07", J(R"([{"LayoutType":0,"Keys":[],"CustomName":"Left hand"},{"LayoutType":0,"Keys":[],"CustomName":"Right"}])"));
  sKeyFunc rec = Rec(kFuncVKeyBoard);
  rec.VKeyBoardNum = 1;
  EXPECT_EQ(KeyFuncText(rec, QString(), false), QStringLiteral("Right"));
  rec.VKeyBoardNum = 5;
  EXPECT_EQ(KeyFuncText(rec, QString(), false), QString::fromUtf8("未定义"));
  rec.VKeyBoardNum = -3;  // counts as the first
  EXPECT_EQ(KeyFuncText(rec, QString(), false), QStringLiteral("Left hand"));
}

TEST_F(KeyFuncRecord, JsonRoundTripKeepsEveryMemberAndReadsBadKindsAsDefaults) {
  sKeyFunc rec = Rec(kFuncKeyGroupSwitch | kFuncCombo, kModWin, {91, 68});
  rec.Text = "héllo";
  rec.PluginCmd = "x";
  const Json::Value v = rec.ToJson();
  EXPECT_EQ(v.getMemberNames().size(), 18u);
  EXPECT_EQ(v["EKFunc"].asUInt(), 0x80000001u);
  sKeyFunc back;
  back.FromJson(J(foundation::json::ToCompact(v).c_str()));
  EXPECT_TRUE(back.Equals(rec));
  EXPECT_EQ(back.Text, rec.Text);
  EXPECT_TRUE(Rec(0).ToJson()["Keys"].isNull());

  sKeyFunc bad;
  bad.FromJson(J(R"({"EKFunc":"7","Keys":{"a":1},"ShowFunc":[],"AppPath":12,"CombKeyMask":2})"));
  EXPECT_EQ(bad.EKFunc, 0u);
  EXPECT_TRUE(bad.Keys.empty());
  EXPECT_EQ(bad.ShowFunc, 0);
  EXPECT_TRUE(bad.AppPath.isEmpty());
  EXPECT_EQ(bad.CombKeyMask, 2);
  sKeyFunc notObject;
  notObject.FromJson(J("[1,2]"));
  EXPECT_EQ(notObject.EKFunc, 0u);
}

TEST_F(KeyFuncRecord, DialRecordFormsAndClamps) {
  sMuxKeyCfg dial;
  EXPECT_FALSE(dial.FromJson(J(R"({"Number":1,"CurGroupIndex":0,"MKeyType":4,"Reverse":false})")));
  const Json::Value layout = J(R"({"MKeyType":2,"FuncGroupCount":4,
    "group0":{"CurMuxFuncClass":1,"Default":{"MuxFuncClass":1,"CurFuncIndex":7},"Custom":{},"Mouse":{},
              "Multimedia":{"MuxFuncClass":4,"CurFuncIndex":-1}},
    "group2":{"CurMuxFuncClass":3,"Default":{},"Custom":{},"Mouse":{"MuxFuncClass":3,"ModifyKeyForMouse":7},
              "Multimedia":{}}})");
  ASSERT_TRUE(dial.FromLayout(layout));
  ASSERT_EQ(dial.groups.size(), 2u);
  ASSERT_TRUE(dial.FindGroup(0) && dial.FindGroup(2));
  EXPECT_FALSE(dial.FindGroup(1));
  EXPECT_FALSE(dial.FindGroup(-1));
  EXPECT_EQ(dial.FindGroup(0)->DefaultFuncIndex, 3);
  EXPECT_EQ(dial.FindGroup(0)->MultimediaFuncIndex, 0);
  EXPECT_EQ(dial.FindGroup(2)->CurFuncText(false), QString::fromUtf8("Alt+Ctrl+Shift+鼠标滚动"));
  EXPECT_EQ(dial.FindGroup(0)->AppClasses.size(), 5u);

  // The full form round-trips; stored quick functions are replaced by the presets.
  Json::Value full = dial.ToJson();
  full["mapMuxFunc"]["FuncGroup_0"]["vectsAppFuncClass"] =
      J(R"([{"MuxFuncClass":5,"AppName":"Photoshop","CurFuncIndex":9,"QuickFuncs":["x"]}])");
  full["mapMuxFunc"]["FuncGroup_0"]["CurMuxFuncClass"] = 5;
  full["mapMuxFunc"]["FuncGroup_0"]["AppName"] = " photoshop ";
  sMuxKeyCfg back;
  ASSERT_TRUE(back.FromJson(full));
  MuxKeyGroup* g = back.FindGroup(0);
  ASSERT_TRUE(g);
  ASSERT_EQ(g->AppClasses.size(), 1u);
  EXPECT_EQ(g->AppClasses[0].QuickFuncs.size(), 6);
  EXPECT_EQ(g->CurFuncText(true), QString::fromUtf8("画布旋转"));  // index 9 clamped to the last
  g->AppName = "Krita";
  EXPECT_EQ(g->CurFuncText(false), QString::fromUtf8("无功能"));

  MuxKeyGroup custom;
  custom.CurMuxFuncClass = kMuxClassCustom;
  EXPECT_EQ(custom.CurFuncText(false), QString::fromUtf8("未定义/未定义"));
  custom.KeyL = {kModCtrl, {189}};
  EXPECT_EQ(custom.CurFuncText(false), QString::fromUtf8("Ctrl+- /未定义"));
  EXPECT_EQ(MKeyName(3), QStringLiteral("MKey3"));
  EXPECT_EQ(FuncGroupName(2), QStringLiteral("FuncGroup_2"));
}

}  // namespace
}  // namespace penpanel
