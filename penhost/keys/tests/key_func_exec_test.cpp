// Running whole key-function records: the release rule, the order of the
// actions, tools, panels, pan and pressure hold, and the "execute once"
// command.

#include "penhost/keys/key_func_exec.h"

#include <gtest/gtest.h>

#include "key_test_support.h"
#include "penhost/keys/key_func_bits.h"

namespace pk = penhost::keys;
namespace ps = penhost::settings;

namespace {

constexpr const char* kDoc = R"({
  "ABC_T1": {"ScreenNum": 0, "Apps": [{"AppPath": "/apps/Paint"}]}
})";

ps::ZKeyFunc Func(uint32_t bits) {
  ps::ZKeyFunc f;
  f.EKFunc = bits;
  return f;
}

class KeyFuncExecTest : public ::testing::Test {
 protected:
  void SetUp() override { fx.tablet.appPath = "/usr/bin/paint"; }
  keys_test::KeyFuncsFixture fx{kDoc};
  pk::ZKeyFuncExec& exec = fx.funcs->Exec();
  pk::ZPenToolMap& tools = fx.funcs->PenTools();
};

TEST_F(KeyFuncExecTest, ReleaseRunsOnlyWhatLastsWhileHeld) {
  ps::ZKeyFunc f = Func(pk::kFuncCombKeys | pk::kFuncOpenApp);
  f.CombKeyMask = 0x1;
  f.Keys = {0x41};
  f.AppPath = "example.com";
  exec.DoKeyFunc(fx.tablet, f, pk::kKindPress, false);
  EXPECT_EQ(fx.injector.Take(), "K11 | K41");
  exec.DoKeyFunc(fx.tablet, f, pk::kKindRelease, false);
  EXPECT_EQ(fx.injector.Take(), "K41u | K11u");
  // The address opens once, not again when the key goes up.
  EXPECT_EQ(fx.shell.requests, (std::vector<std::string>{"open www.example.com"}));

  // A record with nothing lasting is not run on release at all, but is kept in the slot.
  ps::ZKeyFunc media = Func(pk::kFuncMedia);
  exec.DoKeyFunc(fx.tablet, media, pk::kKindRelease, true);
  EXPECT_EQ(fx.injector.Take(), "");
  EXPECT_EQ(fx.tablet.penSlot, media);
  EXPECT_EQ(fx.tablet.keySlot, f);
}

TEST_F(KeyFuncExecTest, ActionsRunInTheirFixedOrder) {
  ps::ZKeyFunc f = Func(pk::kFuncCombKeys | pk::kFuncMouse | pk::kFuncMedia | pk::kFuncOpenApp | pk::kFuncPlugin |
                        pk::kFuncPrecise | pk::kFuncPasteText | pk::kFuncVKeyBoard | pk::kFuncKeyGroup |
                        pk::kFuncShowStateOn | pk::kFuncShowStateOff | pk::kFuncShow | pk::kFuncMKeyShow);
  f.Keys = {0x42};
  f.Text = "t";
  f.MouseKeyFun = pk::kMouseMiddle;
  f.Multimedia = pk::kMediaMute;
  f.AppPath = "/bin/app";
  f.PluginAppPath = "/bin/plug";
  f.PreciseV = 7;
  f.VKeyBoardNum = 2;
  f.KeyGroupNum = 3;
  exec.DoKeyFunc(fx.tablet, f, pk::kKindClick, false);
  EXPECT_EQ(fx.injector.Take(), "K42 | K42u | K11 K56 | K56u K11u | M20 M40 | KADe KADeu");
  EXPECT_EQ(fx.shell.requests, (std::vector<std::string>{"clip t", "open /bin/app", "start /bin/plug"}));
  // Show and dial-window functions act only as the record's one bit.
  EXPECT_EQ(fx.tablet.notices.lines,
            (std::vector<std::string>{"272 7", "270 /usr/bin/paint 2", "269 /usr/bin/paint 3",
                                      "276 /usr/bin/paint", "275 /usr/bin/paint"}));
}

TEST_F(KeyFuncExecTest, PanelNotices) {
  ps::ZKeyFunc show = Func(pk::kFuncShow);
  show.ShowFunc = pk::kShowEKeysValue;
  exec.DoKeyFunc(fx.tablet, show, pk::kKindPress, false);
  show.ShowFunc = pk::kShowCfgWnd;
  exec.DoKeyFunc(fx.tablet, show, pk::kKindPress, false);
  show.ShowFunc = pk::kShowHKeyIndex;  // only touch keys send it
  exec.DoKeyFunc(fx.tablet, show, pk::kKindPress, false);
  ps::ZKeyFunc dial = Func(pk::kFuncMKeyShow);
  dial.mekIndex = 1;
  exec.DoKeyFunc(fx.tablet, dial, pk::kKindPress, false);
  dial.mekIndex = 2;  // the model has two dials
  exec.DoKeyFunc(fx.tablet, dial, pk::kKindPress, false);
  EXPECT_EQ(fx.tablet.notices.lines, (std::vector<std::string>{"264 /usr/bin/paint", "265", "263 dial 1"}));
}

TEST_F(KeyFuncExecTest, EraserToolsPerApplicationSection) {
  ps::ZKeyFunc toggle = Func(pk::kFuncTool);
  toggle.ToolFun = pk::kToolToggleEraser;
  exec.DoKeyFunc(fx.tablet, toggle, pk::kKindPress, false);
  EXPECT_EQ(tools.GetPenTool("/usr/bin/paint", "ABC_T1"), pk::kPenToolEraser);
  // Applications without their own section share one entry.
  EXPECT_EQ(tools.GetPenTool("/usr/bin/other", "ABC_T1"), pk::kPenToolBrush);
  fx.tablet.appPath = "/usr/bin/other";
  exec.DoKeyFunc(fx.tablet, toggle, pk::kKindPress, false);
  EXPECT_EQ(tools.GetPenTool("/usr/bin/else", "ABC_T1"), pk::kPenToolEraser);
  exec.DoKeyFunc(fx.tablet, toggle, pk::kKindRelease, false);  // a toggle ignores the release
  EXPECT_EQ(tools.GetPenTool("/usr/bin/else", "ABC_T1"), pk::kPenToolEraser);
  exec.DoKeyFunc(fx.tablet, toggle, pk::kKindClick, false);
  EXPECT_EQ(tools.GetPenTool("/usr/bin/else", "ABC_T1"), pk::kPenToolBrush);
  EXPECT_EQ(fx.neutralReports, 3);

  ps::ZKeyFunc held = Func(pk::kFuncTool);
  held.ToolFun = pk::kToolEraserWhileHeld;
  exec.DoKeyFunc(fx.tablet, held, pk::kKindPress, false);
  EXPECT_EQ(tools.GetPenTool("/usr/bin/other", "ABC_T1"), pk::kPenToolEraser);
  exec.DoKeyFunc(fx.tablet, held, pk::kKindRelease, false);
  EXPECT_EQ(tools.GetPenTool("/usr/bin/other", "ABC_T1"), pk::kPenToolBrush);
  EXPECT_EQ(fx.neutralReports, 5);
  EXPECT_EQ(fx.injector.Take(), "");
}

TEST_F(KeyFuncExecTest, KeyToolsAndScreenSwitch) {
  const std::pair<int, const char*> cases[] = {
      {pk::kToolUndo, "K11 K5A | K5Au K11u"},
      {pk::kToolRedo, "K11 K10 K5A | K5Au K10u K11u"},
      {pk::kToolCtrlDelete, "K11 K2Ee | K2Eeu K11u"},
      {9, ""},
  };
  for (const auto& [tool, events] : cases) {
    ps::ZKeyFunc f = Func(pk::kFuncTool);
    f.ToolFun = tool;
    exec.DoKeyFunc(fx.tablet, f, pk::kKindPress, false);
    exec.DoKeyFunc(fx.tablet, f, pk::kKindRelease, false);
    EXPECT_EQ(fx.injector.Take(), events) << tool;
  }
  ps::ZKeyFunc screen = Func(pk::kFuncTool);
  screen.ToolFun = pk::kToolSwitchScreen;
  exec.DoKeyFunc(fx.tablet, screen, pk::kKindPress, false);
  EXPECT_EQ(fx.cfg.GetScreenNum("ABC_T1"), 1);
  EXPECT_EQ(fx.tablet.reapplied, 1);
}

TEST_F(KeyFuncExecTest, PanModeAndPressureHoldLastWhileHeld) {
  ps::ZKeyFunc pan = Func(pk::kFuncPan);
  pan.ScrollV = 9;
  exec.DoKeyFunc(fx.tablet, pan, pk::kKindPress, false);
  EXPECT_TRUE(fx.tablet.state.m_bPanMode);
  EXPECT_EQ(fx.tablet.state.m_nScrollSpeed, pk::kMaxScrollSpeed);
  pan.ScrollV = 0;
  exec.DoKeyFunc(fx.tablet, pan, pk::kKindRelease, false);
  EXPECT_FALSE(fx.tablet.state.m_bPanMode);
  EXPECT_EQ(fx.tablet.state.m_nScrollSpeed, pk::kMinScrollSpeed);
  exec.DoKeyFunc(fx.tablet, pan, pk::kKindClick, false);
  EXPECT_FALSE(fx.tablet.state.m_bPanMode);

  ps::ZKeyFunc hold = Func(pk::kFuncPressureHold);
  fx.tablet.lastPressure = 700;
  exec.DoKeyFunc(fx.tablet, hold, pk::kKindPress, false);
  fx.tablet.lastPressure = 900;
  exec.DoKeyFunc(fx.tablet, hold, pk::kKindPress, false);
  EXPECT_TRUE(fx.tablet.state.m_bPrecise);
  EXPECT_EQ(fx.tablet.state.m_nPreciseValue, 700u);
  exec.DoKeyFunc(fx.tablet, hold, pk::kKindRelease, false);
  EXPECT_FALSE(fx.tablet.state.m_bPrecise);
  EXPECT_EQ(fx.tablet.state.m_nPreciseValue, 0u);
}

TEST_F(KeyFuncExecTest, ExecuteOnceRunsAClickWithoutTheSlot) {
  ps::ZKeyFunc f = Func(pk::kFuncPasteText | pk::kFuncMouse | pk::kFuncCombKeys | pk::kFuncTool | pk::kFuncPan |
                        pk::kFuncPrecise);
  f.Keys = {0x43};
  f.Text = "x";
  f.MouseKeyFun = pk::kMouseLeft;
  f.ToolFun = pk::kToolEraserWhileHeld;
  tools.SetEraserTool("ABC_T1", "/usr/bin/paint", true);
  exec.DoEKeyCfgFunc(fx.tablet, f);
  EXPECT_EQ(fx.injector.Take(), "K43 | K43u | M2 M4 | K11 K56 | K56u K11u");
  EXPECT_EQ(tools.GetPenTool("/usr/bin/paint", "ABC_T1"), pk::kPenToolBrush);
  EXPECT_EQ(fx.tablet.stores, 0);
  EXPECT_FALSE(fx.tablet.state.m_bPanMode);
  EXPECT_TRUE(fx.tablet.notices.lines.empty());
}

}  // namespace
