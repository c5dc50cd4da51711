// The key function editor as a real widget offscreen, attached to a host as
// the device detail page attaches it, against the real key and keyboard
// stores, driven through its named controls with the bus recorded.

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/driverlink/key_func.h"
#include "penpanel/driverlink/vk_list_store.h"
#include "penpanel/pages/editors/editor_accordion.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/pages/editors/tests/editor_test_util.h"
#include "penpanel/shell/input_hook.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/slider_ui.h"
#include "penpanel/widgets/scroll_bar_ui.h"
#include "penpanel/widgets/tests/fake_desktop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>

namespace penpanel::testing {
namespace {

// Virtual-key codes with the left-hand variants of the modifiers, which differ from the
// side-neutral codes 16 for Shift and 17 for Ctrl.
constexpr uint32_t kVkA = 65, kVkC = 67, kVkLCtrl = 162, kVkLShift = 160, kVkLWin = 91;

// A keyboard's place in this array is the number that a record's VKeyBoardNum selects: 0 for the
// ring keys, 1 for the brush keys.
Json::Value TwoKeyboards() {
  Json::Value list(Json::arrayValue);
  const char* names[][2] = {{"Ring keys", "{0001}"}, {"Brush keys", "{0002}"}};
  for (int i = 0; i < 2; ++i) {
    Json::Value kb(Json::objectValue);
    kb["CustomName"] = names[i][0];
    kb["GUID"] = names[i][1];
    kb["LayoutType"] = i;
    list.append(kb);
  }
  return list;
}

// Gives each test a new host and a new editor. The editor is also reachable through GetInstance(),
// so tests replace it with RecreateInstance() and must keep m_Editor pointing at the current one.
class KeyEditor : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The keyboards are stored under the same model code that is made current, which is how the
    // editor finds them. A test that switches to a model without a stored list gets the empty
    // state instead.
    UseModel("GRP007_DEV16");
    SetVKeyBoardList("GRP007_DEV16", TwoKeyboards());
    m_Host = MakeHost();
    m_Editor = ZKeySettingPage::RecreateInstance(m_Desktop, *m_Host);
    Attach(m_Editor, m_Host.get());
    // Tests start with a closed editor; the one on OK and Cancel before opening depends on it.
    m_Editor->hide();
  }
  void TearDown() override {
    // Closes an editor that the test left open, and does nothing to one already closed. It has to
    // come before the host is reset, because the host deletes the editor as its child.
    m_Editor->OnCancel();
    m_Host.reset();
    AppTest::TearDown();
  }

  // As the express-key page opens it.
  void Open(const sKeyFunc& rec, int source = kKeySourceExpressKey, int kind = kKeyPlaceExpressKey) {
    // Name "Key1", index 3 and tag "Opener" are arbitrary values that the editor has to hand back
    // unchanged with the record.
    m_Editor->ShowPanel(rec, source, kind);
    m_Editor->SetKeyFunc("Key1", 3, rec, "Opener");
    PumpEvents();
  }
  // Reads the editor's current record without closing it, so it shows a captured key at once.
  // After OK it gives the saved record, after a cancel the one the opener passed in. Name, index
  // and tag are dropped.
  sKeyFunc ReadBack() {
    QString name, tag;
    int index = -1;
    sKeyFunc rec;
    m_Editor->GetKeyFunc(name, index, rec, tag);
    return rec;
  }
  ZOptionUI* Opt(const char* name) { return Find<ZOptionUI>(m_Editor, name); }
  // Scrolled into view first, as a user would.
  void ClickOpt(const char* name) { ClickW(Opt(name)); }
  // The first pump settles the layout, since RevealIn scrolls to a position taken from it.
  // RevealIn climbs from the control to the item lying directly in the pages box and brings that
  // to the top; Click then pumps again and hits the control's centre.
  void ClickW(QWidget* w) {
    PumpEvents();
    RevealIn(Find<ZVBoxUI>(m_Editor, "ZKeySettingPage_FuncPages"), w);
    Click(w);
  }
  bool PanelShown(const char* panel) { return Find<ZVBoxUI>(m_Editor, panel)->IsVisible(); }
  // Hands the key straight to the editor, so these tests need neither keyboard focus nor a grab.
  // Press and release are separate calls, which lets a modifier stay held across other keys.
  void Press(uint32_t message, uint32_t vk) { m_Editor->OnHookKey(message, vk); }
  void Tap(uint32_t vk) { TapKey(m_Editor, vk); }

  std::unique_ptr<QWidget> m_Host;
  ZKeySettingPage* m_Editor = nullptr;
};

TEST_F(KeyEditor, OkHandsTheEditedRecordBackWithTheOpenersNameIndexAndTag) {
  sKeyFunc rec;
  rec.EKFunc = kFuncMouse;
  // The group number and mekIndex are not edited in this test; they are set to odd values to show
  // that a save carries them through instead of resetting them.
  rec.KeyGroupNum = 2;
  rec.mekIndex = 7;
  Open(rec);
  EXPECT_TRUE(m_Editor->isVisible());
  ClickOpt("ZKeySettingPage_COptionUI_MultimediaPage");
  ClickOpt("ZKeySettingPanel2_COptionUI_Next");

  // The openers read the record while the editor is still shown.
  struct Reader : ICmdMsgHandler {
    void OnCmdMsg(QString name, const CmdMsgParam&) override {
      // The handler sees other messages on the bus too, so it reads the editor at the OK message
      // alone. There it also notes whether the editor is still visible, which the openers count
      // on.
      if (name != msg::ZKeySettingPanel_OK) return;
      visible = ZKeySettingPage::GetInstance()->isVisible();
      ZKeySettingPage::GetInstance()->GetKeyFunc(key, index, rec, tag);
    }
    bool visible = false;
    QString key, tag;
    int index = -1;
    sKeyFunc rec;
  } reader;
  ICmdMsgHandler::Register(&reader, CallHandlerOnCmdMsg);
  m_Editor->OnOK();
  // The reader lives on the stack and must leave the bus before the test returns.
  ICmdMsgHandler::Unregister(&reader);
  EXPECT_TRUE(reader.visible);
  EXPECT_EQ(reader.key, "Key1");
  EXPECT_EQ(reader.index, 3);
  EXPECT_EQ(reader.tag, "Opener");
  EXPECT_EQ(reader.rec.EKFunc, kFuncMultimedia);
  EXPECT_EQ(reader.rec.Multimedia, 5);
  EXPECT_EQ(reader.rec.KeyGroupNum, 2);
  // The opener's 2 and 7 are back, while the function and the multimedia value are the ones chosen
  // by the two clicks.
  EXPECT_EQ(reader.rec.mekIndex, 7);
  EXPECT_FALSE(m_Editor->isVisible());
  EXPECT_EQ(m_Bus->Count(msg::ZKeySettingPanel_OK), 1);
}

TEST_F(KeyEditor, OkAndCancelDoNothingWhileTheEditorIsNotOpen) {
  // The device detail page confirms on every disconnection, open or not.
  m_Editor->OnOK();
  m_Editor->OnCancel();
  DispatchCmdMsg(msg::DevDisConnected, {});
  EXPECT_EQ(m_Bus->Count(msg::ZKeySettingPanel_OK), 0);
  EXPECT_EQ(m_Bus->Count(msg::ZKeySettingPanel_Cancel), 0);

  // Both counts are still 0 here, so the 1 expected below comes from this opening alone.
  Open(sKeyFunc{});
  m_Editor->OnOK();
  m_Editor->OnOK();  // a second confirmation re-sends nothing
  EXPECT_EQ(m_Bus->Count(msg::ZKeySettingPanel_OK), 1);
}

TEST_F(KeyEditor, DeviceEventsCancelAndTheRecordIsNotSaved) {
  for (const char* event : {msg::DevConnected, msg::DevDisConnected, msg::UpDateDevList}) {
    SCOPED_TRACE(event);
    // Clears the recorded messages so that the counts of 1 and 0 below hold for this event by
    // itself.
    m_Bus->records.clear();
    sKeyFunc rec;
    rec.EKFunc = kFuncMouse;
    Open(rec);
    // Makes an unsaved change of function. After the cancel the record must say mouse again, not
    // text.
    ClickOpt("ZKeySettingPage_COptionUI_TextPage");
    DispatchCmdMsg(event, {});
    EXPECT_FALSE(m_Editor->isVisible());
    EXPECT_EQ(m_Bus->Count(msg::ZKeySettingPanel_Cancel), 1);
    EXPECT_EQ(m_Bus->Count(msg::ZKeySettingPanel_OK), 0);
    EXPECT_EQ(ReadBack().EKFunc, kFuncMouse);
  }
}

TEST_F(KeyEditor, ARecordOpensOnTheGroupOfItsFirstFunctionBitAndSavesThatGroupBack) {
  struct Case {
    uint32_t func;
    const char* header;
    uint32_t saved;
  };
  // With several function bits set, one group wins and the save drops the other bits: 0x11 opens
  // on the keyboard group and comes back as kFuncCombo, without the multimedia bit. A bit that
  // belongs to no group, such as 0x10000, opens on "no function" and is saved as 0.
  const Case cases[] = {
      {0x11, "ZKeySettingPage_COptionUI_KeyBordPage", kFuncCombo},  // keys and multimedia
      {0x402, "ZKeySettingPage_COptionUI_TextPage", kFuncText},
      {kFuncRun | kFuncFixedPressure, "ZKeySettingPage_COptionUI_RunAppPage", kFuncRun},
      {kFuncVKeyBoard, "ZKeySettingPage_COptionUI_VKeyboard", kFuncVKeyBoard},
      {kFuncFixedPressure, "ZKeySettingPage_COptionUI_FixedPressPage", kFuncFixedPressure},
      {0x10000, "ZKeySettingPage_COptionUI_NoFunctionPage", 0},
      {0, "ZKeySettingPage_COptionUI_NoFunctionPage", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    sKeyFunc rec;
    rec.EKFunc = c.func;
    Open(rec);
    EXPECT_TRUE(Opt(c.header)->IsSelected());
    m_Editor->OnOK();
    EXPECT_EQ(ReadBack().EKFunc, c.saved);
  }
}

TEST_F(KeyEditor, APlugInFunctionSurvivesAnUnchangedSaveAndGoesWhenTheUserChoosesAnotherGroup) {
  sKeyFunc rec;
  rec.EKFunc = kFuncPlugin;
  rec.PluginAppPath = "/opt/plugins/brush";
  rec.PluginCmd = "next";
  Open(rec);
  // The plug-in function has no group of its own, so the editor opens on "no function". Unlike the
  // unknown bit 0x10000, it must not be saved as 0 while the user leaves the groups alone.
  EXPECT_TRUE(Opt("ZKeySettingPage_COptionUI_NoFunctionPage")->IsSelected());
  m_Editor->OnOK();
  EXPECT_EQ(ReadBack().EKFunc, kFuncPlugin);
  EXPECT_EQ(ReadBack().PluginAppPath, "/opt/plugins/brush");
  EXPECT_EQ(ReadBack().PluginCmd, "next");

  // Opens from the same record again, so the path and command are present once more. This time
  // choosing another group has to clear both along with the function.
  Open(rec);
  ClickOpt("ZKeySettingPage_COptionUI_ShowUIWndPage");
  m_Editor->OnOK();
  EXPECT_EQ(ReadBack().EKFunc, kFuncShowWnd);
  EXPECT_EQ(ReadBack().PluginAppPath, "");
  EXPECT_EQ(ReadBack().PluginCmd, "");
}

TEST_F(KeyEditor, ControlsLoadFromTheRecordAndSaveBackUnchanged) {
  // Fills in values for many groups though only the mouse function is active: a save has to keep
  // the settings of the groups that are not in use too.
  sKeyFunc rec;
  rec.EKFunc = kFuncMouse;
  rec.MouseKeyFun = 4;
  // The mouse function has a modifier mask of its own, apart from CombKeyMask for the keys. Ctrl
  // and Win must show as selected and Shift must not.
  rec.ModifyKeyForMouse = kModCtrl | kModWin;
  rec.ToolFun = 1;
  rec.Multimedia = 3;
  rec.ShowFunc = 0;
  rec.PreciseV = 4;
  rec.ScrollV = 0;  // shown as 1 and saved as 1
  rec.VKeyBoardNum = 1;
  rec.Text = "hello";
  rec.AppPath = "https://example.org/";
  rec.CustomName = "  Undo  ";
  rec.Keys = {kVkC};
  rec.CombKeyMask = kModCtrl;
  Open(rec);
  EXPECT_TRUE(Opt("ZKeySettingPage_COptionUI_Wheel_BackWard")->IsSelected());
  EXPECT_TRUE(Opt("ZKeySettingPage_COptionUI_Ctrl")->IsSelected());
  EXPECT_FALSE(Opt("ZKeySettingPage_COptionUI_Shift")->IsSelected());
  EXPECT_TRUE(Opt("ZKeySettingPage_COptionUI_Win_Command")->IsSelected());
  EXPECT_TRUE(Opt("ZKeySettingPanel2_COptionUI_Previous")->IsSelected());
  EXPECT_EQ(Find<ZEditUI>(m_Editor, "ZKeySettingPage_ZEdit_Keys")->GetEditor()->text(),
            KeyComboText(rec, false));
  EXPECT_EQ(Find<ZEditUI>(m_Editor, "ZKeySettingPage_ZEdit_CustomKeyName")->GetText(), "Undo");
  m_Editor->OnOK();
  // The rest of the record must come back as it went in; just two fields are normalised, the
  // scroll value from 0 to 1 and the name by trimming its spaces.
  sKeyFunc expected = rec;
  expected.ScrollV = 1;
  expected.CustomName = "Undo";
  EXPECT_TRUE(ReadBack().Equals(expected)) << ReadBack().ToJson().toStyledString();
}

// Modifiers go into the mask and other keys into the list, so Ctrl, Shift and A give the list {65}
// with two mask bits rather than a list of three keys.
TEST_F(KeyEditor, CapturedCombinationsBuildTheKeyListAndMask) {
  Open(sKeyFunc{});
  Press(WM_KEYDOWN, kVkLCtrl);
  Press(WM_KEYDOWN, kVkLShift);
  Press(WM_KEYDOWN, kVkA);
  EXPECT_EQ(ReadBack().Keys, std::vector<int32_t>{kVkA});
  EXPECT_EQ(ReadBack().CombKeyMask, kModCtrl | kModShift);
  EXPECT_EQ(Find<ZEditUI>(m_Editor, "ZKeySettingPage_ZEdit_Keys")->GetEditor()->text(),
            KeyComboText(ReadBack(), false));
  EXPECT_TRUE(Find<ZEditUI>(m_Editor, "ZKeySettingPage_ZEdit_Keys")->GetEditor()->text().contains("Ctrl"));
  // The editor tracks which modifiers are held, so they are released here; otherwise Ctrl and
  // Shift would still count for the keys that follow.
  Press(WM_KEYUP, kVkA);
  Press(WM_KEYUP, kVkLShift);
  Press(WM_KEYUP, kVkLCtrl);

  ClickW(Find<ZButton>(m_Editor, "ZKeySettingPage_ButtonUI_ClearKeys"));
  EXPECT_TRUE(ReadBack().Keys.empty());
  EXPECT_EQ(ReadBack().CombKeyMask, 0);
  // A modifier pressed and released by itself stays in the mask with an empty key list, so a
  // combination can consist of Win alone.
  Press(WM_KEYDOWN, kVkLWin);
  Press(WM_KEYUP, kVkLWin);
  EXPECT_TRUE(ReadBack().Keys.empty());
  EXPECT_EQ(ReadBack().CombKeyMask, kModWin);

  // Sixteen keys fill the list; neither a seventeenth key nor a modifier after it changes anything.
  for (uint32_t vk = 0x41; vk < 0x41 + 15; ++vk) Tap(vk);
  // Codes 0x41 to 0x4F are fifteen keys, one short of the limit. Next, 0x70 takes the sixteenth
  // place and 0x71 is dropped, so the last entry stays 0x70. Ctrl then comes too late to join the
  // mask, which still holds Win from above.
  EXPECT_EQ(ReadBack().Keys.size(), 15u);
  Tap(0x70);
  Tap(0x71);
  Press(WM_KEYDOWN, kVkLCtrl);
  EXPECT_EQ(ReadBack().Keys.size(), 16u);
  EXPECT_EQ(ReadBack().Keys.back(), 0x70);
  EXPECT_EQ(ReadBack().CombKeyMask, kModWin);
  Press(WM_KEYUP, kVkLCtrl);
  // For an express key, capturing sends no update message; the opener learns of the change through
  // OK. An on-screen keyboard key behaves differently, as tested further down.
  EXPECT_EQ(m_Bus->Count(msg::ZKeySettingPage_UpdatedKeySetting), 0);
}

// A modifier whose release an editor never saw does not reach the editor made
// after it (the device page rebuilds the editor).
TEST_F(KeyEditor, AModifierLeftHeldInOneEditorIsNotHeldInTheNext) {
  Open(sKeyFunc{});
  // Ctrl goes down and its release is left out on purpose, as when the editor disappears while the
  // key is held.
  Press(WM_KEYDOWN, kVkLCtrl);
  m_Editor->OnCancel();
  // A rebuilt editor has to be attached to the host again, and m_Editor has to take the new
  // pointer because the helpers go through it.
  m_Editor = ZKeySettingPage::RecreateInstance(m_Desktop, *m_Host);
  Attach(m_Editor, m_Host.get());
  Open(sKeyFunc{});
  Press(WM_KEYDOWN, kVkA);
  EXPECT_EQ(ReadBack().Keys, std::vector<int32_t>{kVkA});
  // Would be kModCtrl if the held state were shared between the two instances.
  EXPECT_EQ(ReadBack().CombKeyMask, 0);
  Press(WM_KEYUP, kVkA);
}

TEST_F(KeyEditor, CapturingAKeyKeepsEditsOfOtherGroupsAndClearingKeepsTheFunction) {
  sKeyFunc rec;
  rec.EKFunc = kFuncCombo;
  Open(rec);
  // The mouse button and the text belong to other groups and have not been saved yet. Capturing a
  // key refreshes the key field, and must not reload these controls from the record, which would
  // lose both edits.
  ClickOpt("ZKeySettingPage_COptionUI_MButton");
  Find<ZRichEditUI>(m_Editor, "ZKeySettingPage_ZRichEditUI_Text")->SetText("typed");
  Tap(kVkC);
  EXPECT_TRUE(Opt("ZKeySettingPage_COptionUI_MButton")->IsSelected());
  EXPECT_EQ(Find<ZRichEditUI>(m_Editor, "ZKeySettingPage_ZRichEditUI_Text")->GetText(), "typed");
  ClickW(Find<ZButton>(m_Editor, "ZKeySettingPage_ButtonUI_ClearKeys"));
  m_Editor->OnOK();
  // Neither picking a mouse button nor emptying the key list changes the active function: it stays
  // a key combination, now without keys.
  EXPECT_EQ(ReadBack().EKFunc, kFuncCombo);
  EXPECT_TRUE(ReadBack().Keys.empty());
  EXPECT_EQ(ReadBack().CombKeyMask, 0);
  EXPECT_EQ(ReadBack().MouseKeyFun, 1);
  EXPECT_EQ(ReadBack().Text, "typed");
}

TEST_F(KeyEditor, AnOnScreenKeyboardKeyIsUpdatedOnEveryChangeWhileTheEditorStaysOpen) {
  sKeyFunc rec;
  rec.EKFunc = kFuncCombo;
  // The on-screen keyboard sets the record first, then shows the editor.
  m_Editor->SetKeyFunc("K", 0, rec, "VK");
  m_Editor->ShowPanel(rec, kKeySourceVKey, kKeyPlaceLeft);
  Tap(kVkA);
  // One update for the whole tap: the press changes the record, the release does not.
  EXPECT_EQ(m_Bus->Count(msg::ZKeySettingPage_UpdatedKeySetting), 1);
  ClickW(Find<ZButton>(m_Editor, "ZKeySettingPage_ButtonUI_ClearKeys"));
  EXPECT_EQ(m_Bus->Count(msg::ZKeySettingPage_UpdatedKeySetting), 2);
  ClickOpt("ZKeySettingPage_COptionUI_MultimediaPage");
  EXPECT_EQ(m_Bus->Count(msg::ZKeySettingPage_UpdatedKeySetting), 3);
  // Read without an OK. A listener may fetch the record as soon as the update arrives, so the new
  // function must already be in it.
  EXPECT_EQ(ReadBack().EKFunc, kFuncMultimedia);  // saved before the update
  EXPECT_TRUE(m_Editor->isVisible());
}

TEST_F(KeyEditor, GroupsOfferedDependOnTheKeySourceModelAndPlacement) {
  struct Case {
    const char* model;
    int source, kind;
    bool mouse, tool, precise, scroll, vkeyboard, fixedPress;
    bool switchBrush, eraser;
  };
  // The two numbers after the model are source and kind, followed by what must be offered. Rows
  // three and four differ in kind alone, 2 against 1, and that takes away fixed pressure. In the
  // GRP007 rows either the brush switch or the eraser is offered, not both; the NORVI rows keep
  // just the mouse among these groups.
  const Case cases[] = {
      {"GRP007_DEV16", 0, 0, true, true, true, true, true, true, true, false},
      {"GRP007_DEV16", 1, 2, false, true, false, false, false, false, true, false},
      {"GRP007_DEV16", 2, 2, true, true, true, false, true, true, false, true},
      {"GRP007_DEV16", 2, 1, true, true, true, false, true, false, false, true},
      {"NORVI_DEV01", 2, 2, true, false, false, false, false, false, false, false},
      {"NORVI_DEV02", 0, 3, true, false, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 source %2 kind %3").arg(c.model).arg(c.source).arg(c.kind).toStdString());
    // The model has to be current before opening, because the groups are chosen for the current
    // device at that point.
    UseModel(c.model);
    Open(sKeyFunc{}, c.source, c.kind);
    EXPECT_EQ(PanelShown("ZKeySettingPage_ZVBox_Mouse"), c.mouse);
    EXPECT_EQ(PanelShown("ZKeySettingPage_ZVBox_Tool"), c.tool);
    EXPECT_EQ(PanelShown("ZKeySettingPage_ZVBox_PreciseMode"), c.precise);
    EXPECT_EQ(PanelShown("ZKeySettingPage_ZVBox_Scroll"), c.scroll);
    EXPECT_EQ(PanelShown("ZKeySettingPage_ZVBox_VKeyboard"), c.vkeyboard);
    EXPECT_EQ(PanelShown("ZKeySettingPage_ZVBox_FixedPress"), c.fixedPress);
    // The spacer must go with the scroll group, or a gap would remain where the group was.
    EXPECT_EQ(Find<ZControlUI>(m_Editor, "ZControlUI_Space_Scroll")->IsVisible(), c.scroll);
    EXPECT_EQ(Find<ZVBoxUI>(m_Editor, "ZKeySettingPage_ToolItem_SwitchBrush")->IsVisible(), c.switchBrush);
    EXPECT_EQ(Find<ZVBoxUI>(m_Editor, "ZKeySettingPage_ToolItem_Eraser")->IsVisible(), c.eraser);
    for (const char* always : {"ZKeySettingPage_ZVBox_Keyboard", "ZKeySettingPage_ZVBox_Text",
                               "ZKeySettingPage_ZVBox_Multimedia", "ZKeySettingPage_ZVBox_ShowUIWnd",
                               "ZKeySettingPage_ZVBox_RunApp", "ZKeySettingPage_ZVBox_NoFunction"})
      EXPECT_TRUE(PanelShown(always)) << always;
    m_Editor->OnCancel();
  }
}

TEST_F(KeyEditor, PlacementRemembersADraggedPositionPerKindAndKindTwoAlwaysOpensAtTheLeft) {
  Open(sKeyFunc{});
  // With the host at 1100 by 720 and the editor 578 high, this is x = 1100 - 400 = 700 and y = 142
  // / 2 - 10 = 61.
  const QPoint first(kHostW - 400, (kHostH - 578) / 2 - 10);
  EXPECT_EQ(m_Editor->pos(), first);
  // Drag by the editor's own margin (no child there).
  const QPoint grip(2, 2);
  QTest::mousePress(m_Editor, Qt::LeftButton, {}, grip);
  // The move is built by hand so that it carries the left button as held. Its position is relative
  // to the editor, so subtracting (300, 40) from the grip moves the editor from (700, 61) to (400,
  // 21).
  QMouseEvent move(QEvent::MouseMove, grip - QPoint(300, 40), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(m_Editor, &move);
  QTest::mouseRelease(m_Editor, Qt::LeftButton, {}, grip - QPoint(300, 40));
  const QPoint dragged = first - QPoint(300, 40);
  EXPECT_EQ(m_Editor->pos(), dragged);
  m_Editor->OnOK();
  Open(sKeyFunc{});
  EXPECT_EQ(m_Editor->pos(), dragged);
  m_Editor->OnOK();
  Open(sKeyFunc{}, kKeySourceExpressKey, kKeyPlaceKeypad);
  // Back at (700, 61) although the other kind was left at (400, 21), so the two kinds do not share
  // a position.
  EXPECT_EQ(m_Editor->pos(), first);  // its own remembered position

  // Dragging stops with half the editor outside the parent.
  QTest::mousePress(m_Editor, Qt::LeftButton, {}, grip);
  QMouseEvent far(QEvent::MouseMove, grip + QPoint(5000, 5000), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(m_Editor, &far);
  QTest::mouseRelease(m_Editor, Qt::LeftButton, {}, grip);
  // The editor is 370 by 578, so the limit is (1100 - 185, 720 - 289) = (915, 431), which puts its
  // centre on the host's lower right corner however far the mouse goes.
  EXPECT_EQ(m_Editor->pos(), QPoint(kHostW - 370 / 2, kHostH - 578 / 2));
  m_Editor->OnOK();

  Open(sKeyFunc{}, kKeySourceVKey, kKeyPlaceLeft);
  QTest::mousePress(m_Editor, Qt::LeftButton, {}, grip);
  QMouseEvent move2(QEvent::MouseMove, grip + QPoint(200, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(m_Editor, &move2);
  QTest::mouseRelease(m_Editor, Qt::LeftButton, {}, grip);
  m_Editor->OnOK();
  Open(sKeyFunc{}, kKeySourceVKey, kKeyPlaceLeft);
  // x is 100 and y is 61 again: the drag of 200 to the right was not remembered for this kind.
  EXPECT_EQ(m_Editor->pos(), QPoint(100, (kHostH - 578) / 2 - 10));
}

TEST_F(KeyEditor, APressOutsideConfirmsAndStillReachesThePressedControl) {
  // A sibling of the editor in the same host, placed at the upper left where the editor, opening
  // at the right, does not cover it.
  auto* other = new QPushButton("other", m_Host.get());
  other->setGeometry(10, 10, 80, 30);
  other->show();
  QSignalSpy pressed(other, &QPushButton::pressed);
  Open(sKeyFunc{});
  QTest::mousePress(other, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(other, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(m_Bus->Count(msg::ZKeySettingPanel_OK), 1);
  EXPECT_FALSE(m_Editor->isVisible());
  // The press that closes the editor must also act on the button under it, so the user need not
  // press a second time.
  EXPECT_EQ(pressed.count(), 1);
}

TEST_F(KeyEditor, PullingARowUpScrollsTheGroupsUntilTheRelease) {
  Open(sKeyFunc{});
  auto* pages = Find<ZVBoxUI>(m_Editor, "ZKeySettingPage_FuncPages");
  pages->SetVScrollPos(0);
  PumpEvents();
  ZOptionUI* row = Opt("ZKeySettingPage_COptionUI_TextPage");
  const QPoint grip(row->width() / 2, row->height() / 2);
  // Takes a point relative to the row and works out the global one at the moment of the call,
  // because the row itself moves when the groups scroll.
  auto moveTo = [row](QPoint p) {
    QMouseEvent move(QEvent::MouseMove, p, row->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row, &move);
  };
  QTest::mousePress(row, Qt::LeftButton, {}, grip);
  moveTo(grip - QPoint(0, 100));
  QTest::mouseRelease(row, Qt::LeftButton, {}, grip - QPoint(0, 100));
  const int scrolled = pages->GetVScrollPos();
  EXPECT_GT(scrolled, 0);
  // This move still claims that the left button is held. The position must stay as it was because
  // the release has ended the pull, whatever the event says.
  moveTo(grip - QPoint(0, 200));
  EXPECT_EQ(pages->GetVScrollPos(), scrolled);
  // Pulling a row is not a press outside, so it must not confirm and close the editor.
  EXPECT_TRUE(m_Editor->IsOpen());
}

TEST_F(KeyEditor, CheckWndFocuseConfirmsOnlyWithTheCursorOutside) {
  Open(sKeyFunc{});
  // Here the cursor's position decides, not a mouse event: inside the editor the message is
  // ignored, and 50 pixels to the left of its edge it confirms.
  QCursor::setPos(m_Editor->mapToGlobal(QPoint(100, 100)));
  DispatchCmdMsg("CheckWndFocuse", {});
  EXPECT_TRUE(m_Editor->isVisible());
  QCursor::setPos(m_Editor->mapToGlobal(QPoint(-50, 100)));
  DispatchCmdMsg("CheckWndFocuse", {});
  EXPECT_FALSE(m_Editor->isVisible());
  EXPECT_EQ(m_Bus->Count(msg::ZKeySettingPanel_OK), 1);
}

TEST_F(KeyEditor, BrowseTakesTheChosenPathAndACancelledDialogKeepsTheOldOne) {
  sKeyFunc rec;
  rec.EKFunc = kFuncRun;
  rec.AppPath = "/usr/bin/gimp";
  Open(rec);
  // No file has been chosen in the fake desktop yet, so this first dialog counts as cancelled and
  // the old path must stay in the field.
  ClickW(Find<ZButton>(m_Editor, "ZKeySettingPage_ButtonUI_Browse"));
  EXPECT_EQ(Find<ZEditUI>(m_Editor, "ZKeySettingPage_ZEdit_AppPath")->GetText(), "/usr/bin/gimp");
  m_Desktop.chosenFile = "/usr/bin/krita";
  ClickW(Find<ZButton>(m_Editor, "ZKeySettingPage_ButtonUI_Browse"));
  m_Editor->OnOK();
  EXPECT_EQ(ReadBack().AppPath, "/usr/bin/krita");
  // Both clicks opened a dialog, the cancelled one included, and both asked with the same filter.
  EXPECT_EQ(m_Desktop.openAsks, QStringList({"|*.*", "|*.*"}));
}

TEST_F(KeyEditor, TheTextKeepsAtMost500CharactersAndLongNamesAreCutToTheField) {
  Open(sKeyFunc{});
  auto* text = Find<ZRichEditUI>(m_Editor, "ZKeySettingPage_ZRichEditUI_Text");
  text->GetEditor()->setFocus();
  // Inserts the 600 characters in one go, as a paste would, so the limit must cut the surplus
  // rather than just stop further typing.
  text->GetEditor()->insertPlainText(QString(600, 'x'));
  EXPECT_EQ(text->GetText().size(), 500);

  auto* name = Find<ZEditUI>(m_Editor, "ZKeySettingPage_ZEdit_CustomKeyName");
  const QFontMetrics metrics(name->GetEditor()->font());
  // The name is limited by its width in the field's font, 180 pixels, not by a number of
  // characters. Wide characters therefore have to be cut below 30, while at least 10 must remain.
  name->GetEditor()->setText(QString(30, QChar(0x952E)));  // 30 wide characters
  EXPECT_LT(name->GetEditor()->text().size(), 30);
  EXPECT_GE(name->GetEditor()->text().size(), 10);
  EXPECT_LE(metrics.horizontalAdvance(name->GetEditor()->text()), 180);
  name->GetEditor()->setText(QString(12, 'W') + QString(20, 'W'));
  EXPECT_LE(metrics.horizontalAdvance(name->GetEditor()->text()), 180);
  m_Editor->OnOK();
  // The record gets the shortened name that the field shows, not the longer text that was set.
  EXPECT_EQ(ReadBack().CustomName, name->GetText());
}

TEST_F(KeyEditor, TheKeyboardListShowsTheModelsKeyboardsOrTheEmptyState) {
  std::vector<QString> keyboards;
  GetVKeyBoardIDs("GRP007_DEV16", keyboards);
  ASSERT_EQ(keyboards.size(), 2u);
  sKeyFunc rec;
  rec.EKFunc = kFuncVKeyBoard;
  rec.VKeyBoardNum = 1;
  Open(rec);
  // The items share one object name; userValue tells them apart and holds the keyboard number that
  // the record refers to.
  auto items = m_Editor->findChildren<ZOptionUI*>("ZKeySettingPage_ZOptionUI_VKeyBoardItem");
  ASSERT_EQ(items.size(), static_cast<int>(keyboards.size()));
  EXPECT_FALSE(Find<ZVBoxUI>(m_Editor, "ZKeySettingPage_VKeyBoardEmpty")->IsVisible());
  for (ZOptionUI* item : items) EXPECT_EQ(item->IsSelected(), item->userValue == 1) << item->userValue;
  ClickW(items[0]);
  m_Editor->OnOK();
  EXPECT_EQ(ReadBack().VKeyBoardNum, 0);

  // Number 40 has no item in a list of two. Nothing is selected then, and a save must keep 40
  // instead of replacing it with a number from the list.
  rec.VKeyBoardNum = 40;  // beyond the list
  Open(rec);
  for (ZOptionUI* item : m_Editor->findChildren<ZOptionUI*>("ZKeySettingPage_ZOptionUI_VKeyBoardItem"))
    EXPECT_FALSE(item->IsSelected());
  m_Editor->OnOK();
  EXPECT_EQ(ReadBack().VKeyBoardNum, 40);

  UseModel("NO_KEYBOARDS");
  Open(rec);
  EXPECT_TRUE(Find<ZVBoxUI>(m_Editor, "ZKeySettingPage_VKeyBoardEmpty")->IsVisible());
  EXPECT_FALSE(Find<ZVBoxUI>(m_Editor, "ZKeySettingPage_VKeyBoardList")->IsVisible());
  ClickW(Find<ZButton>(m_Editor, "ZKeySettingPanel2_ButtonUI_CreateVKeyboard"));
  // Two of the three are the OnOK() calls above; the third comes from the create button, which
  // confirms the editor as well as asking for the keyboard manager page.
  EXPECT_EQ(m_Bus->Count(msg::ZKeySettingPanel_OK), 3);
  EXPECT_EQ(m_Bus->Count("ShowVKeyBoardMngPage"), 1);
  EXPECT_FALSE(m_Editor->isVisible());
}

TEST_F(KeyEditor, TheFirstGroupOpensFullyAndChoosingAnotherCollapsesItOver300Ms) {
  sKeyFunc rec;
  rec.EKFunc = kFuncCombo;
  Open(rec);
  auto* keyboard = Find<ZVBoxUI>(m_Editor, "ZKeySettingPage_ZVBox_Keyboard");
  auto* mouse = Find<ZVBoxUI>(m_Editor, "ZKeySettingPage_ZVBox_Mouse");
  EXPECT_GT(keyboard->height(), kClosedPanelHeight);
  // A fully open group has a minimum height equal to its content; a collapsed one is held at
  // kClosedPanelHeight.
  EXPECT_EQ(keyboard->GetMinHeight(), keyboard->GetContentHeight());
  QElapsedTimer clock;
  clock.start();
  ClickOpt("ZKeySettingPage_COptionUI_MouseKeyPage");
  // The clock is read straight after the click, without waiting for anything, so the click itself
  // has to last through the 300 ms in which the groups change over. The heights below are
  // therefore final.
  EXPECT_GE(clock.elapsed(), 300);
  EXPECT_EQ(keyboard->GetMinHeight(), kClosedPanelHeight);
  EXPECT_FALSE(Find<ZVBoxUI>(m_Editor, "ZKeySettingPage_ZVBox_Keyboard_Body")->IsVisible());
  EXPECT_EQ(mouse->GetMinHeight(), mouse->GetContentHeight());
  EXPECT_GT(mouse->GetMinHeight(), kClosedPanelHeight);
  // The editor must accept input again once the groups have changed over.
  EXPECT_TRUE(m_Editor->isEnabled());
}

// Runs the key editor's fixture with a skin number as parameter.
class KeyEditorSkins : public KeyEditor, public ::testing::WithParamInterface<int> {};

TEST_P(KeyEditorSkins, EveryGroupExpandedOnce) {
  UseSkin(GetParam());
  // SetUp has already built an editor under the previous skin, so it is built again after the
  // switch to take up the new images and colours.
  m_Editor = ZKeySettingPage::RecreateInstance(m_Desktop, *m_Host);
  Attach(m_Editor, m_Host.get());
  // The first string becomes part of the screenshot's file name, the second names the header of
  // the group to expand.
  const char* groups[][2] = {
      {"keyboard", "ZKeySettingPage_COptionUI_KeyBordPage"}, {"text", "ZKeySettingPage_COptionUI_TextPage"},
      {"mouse", "ZKeySettingPage_COptionUI_MouseKeyPage"},   {"tool", "ZKeySettingPage_COptionUI_SwitchPage"},
      {"multimedia", "ZKeySettingPage_COptionUI_MultimediaPage"},
      {"showwnd", "ZKeySettingPage_COptionUI_ShowUIWndPage"}, {"precise", "ZKeySettingPage_COptionUI_PreciseMode"},
      {"scroll", "ZKeySettingPage_COptionUI_Scroll"},        {"vkeyboard", "ZKeySettingPage_COptionUI_VKeyboard"},
      {"runapp", "ZKeySettingPage_COptionUI_RunAppPage"},    {"nofunction", "ZKeySettingPage_COptionUI_NoFunctionPage"}};
  sKeyFunc rec;
  rec.Keys = {kVkC};
  rec.CombKeyMask = kModCtrl;
  rec.CustomName = QString::fromUtf8("撤销");
  rec.Text = "Hello";
  rec.AppPath = "/usr/bin/gimp";
  rec.PreciseV = 3;
  rec.ScrollV = 2;
  for (const auto& [label, header] : groups) {
    Open(rec);
    m_Editor->ExpandFuncPage(Opt(header), true, false);
    // No click has selected the header here, so it is marked by hand for the picture.
    Opt(header)->SetSelected(true, false);
    SaveShot(m_Editor, QString("key_editor_%1_skin%2.png").arg(label).arg(GetParam()));
    // Closes without saving, so the next group opens from the same unchanged record.
    m_Editor->OnCancel();
  }
  // A model without stored keyboards, to picture the empty state of the keyboard group.
  UseModel("NO_KEYBOARDS");
  Open(rec);
  m_Editor->ExpandFuncPage(Opt("ZKeySettingPage_COptionUI_VKeyboard"), true, false);
  SaveShot(m_Editor, QString("key_editor_vkeyboard_empty_skin%1.png").arg(GetParam()));
  SaveShot(m_Host.get(), QString("key_editor_in_host_skin%1.png").arg(GetParam()));
}

// Runs the test once with skin 0 and once with skin 1. The number is part of the file names, so
// the second run does not overwrite the first one's pictures.
INSTANTIATE_TEST_SUITE_P(BothSkins, KeyEditorSkins, ::testing::Values(0, 1));

}  // namespace
}  // namespace penpanel::testing
