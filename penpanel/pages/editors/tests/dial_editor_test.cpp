// The dial function editor as a real widget offscreen, attached to a host as
// the device detail page attaches it, driven through its named controls with
// the bus recorded.

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/driverlink/mux_key_cfg.h"
#include "penpanel/pages/editors/dial_setting_page.h"
#include "penpanel/pages/editors/editor_accordion.h"
#include "penpanel/pages/editors/tests/editor_test_util.h"
#include "penpanel/shell/input_hook.h"
#include "penpanel/widgets/comb_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/list_ui.h"
#include "penpanel/widgets/scroll_bar_ui.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace penpanel::testing {
namespace {

// The modifiers are given by their left-hand codes, 162 and 91. Capture goes by the sided codes:
// the generic Ctrl code 17 sets no flag, as the capture tables in editor_rules_test.cpp show.
constexpr uint32_t kVkZ = 90, kVkLCtrl = 162, kVkLWin = 91;

// Adds groups 0 to count - 1 in order, so DialWithGroups(2) holds groups 0 and 1. A count of 0
// leaves the record with no group, which is itself a tested input. CurGroupIndex keeps its
// default; a test that opens on another group sets it afterwards.
sMuxKeyCfg DialWithGroups(int count, uint32_t type = kMKeyTypeDial) {
  sMuxKeyCfg rec;
  rec.MKeyType = type;
  for (int i = 0; i < count; ++i) rec.GetOrAddGroup(i);
  return rec;
}

// Gives each test a host widget with the dial editor attached and hidden. A test builds a record,
// passes it to Open, works the controls through the click, pick and key helpers, and reads the
// edited record with ReadBack. Messages sent on closing are counted on the recorded bus, m_Bus.
class DialEditor : public AppTest {
 protected:
  // The base set-up runs first, then the model is chosen before the editor is obtained. The editor
  // is hidden at the end so that a test starts with it closed, which the first part of
  // OkCancelAndDeviceEvents relies on.
  void SetUp() override {
    AppTest::SetUp();
    UseModel("GRP007_DEV16");
    m_Host = MakeHost();
    m_Editor = ZDialSettingPage::GetInstance(*m_Host);
    Attach(m_Editor, m_Host.get());
    m_Editor->hide();
  }
  // Cancels while the host still exists, then drops the host before the base class tears down.
  // Cancelling an editor that the test has already closed sends no message, so tests may leave it
  // open or closed.
  void TearDown() override {
    m_Editor->OnCancel();
    m_Host.reset();
    AppTest::TearDown();
  }
  // As the express-key page opens it.
  void Open(const sMuxKeyCfg& rec) {
    // The panel is shown first and the record loaded into it second. The pump at the end lets
    // queued events run before a test looks at the controls or at the scroll position.
    m_Editor->ShowPanel(false);
    m_Editor->SetDialFunc(2, rec, "Dial opener");
    PumpEvents();
  }
  // Asks the editor for its working record and drops the key index and the tag. It can be called
  // before OK as well as after: the selector test sees a new CurGroupIndex while the editor is
  // still open.
  sMuxKeyCfg ReadBack() {
    int index = -1;
    sMuxKeyCfg rec;
    QString tag;
    m_Editor->GetDialFunc(index, rec, tag);
    return rec;
  }
  MuxKeyGroup GroupOf(const sMuxKeyCfg& rec, int n) {
    MuxKeyGroup g;
    // EXPECT rather than ASSERT, because a googletest ASSERT can't be used in a function that
    // returns a value. If group n is missing, the test is marked failed with the number and the
    // caller goes on with a default group.
    EXPECT_TRUE(rec.GetGroup(n, g)) << n;
    return g;
  }
  ZOptionUI* Opt(const QString& name) { return Find<ZOptionUI>(m_Editor, name); }
  // Scrolls the editor's body to the widget before clicking, since the groups are taller than the
  // view and a mouse click needs its target on screen. Events are pumped first so that the scroll
  // works on a settled layout.
  void ClickW(QWidget* w) {
    PumpEvents();
    RevealIn(Find<ZVBoxUI>(m_Editor, "ZDialSettingPage_Body"), w);
    Click(w);
  }
  void ClickOpt(const QString& name) { ClickW(Opt(name)); }
  ZCombUI* Selector() { return Find<ZCombUI>(m_Editor, "ZDialSettingPage_ZCombUI_Group"); }
  // Picks group entry n from the selector's list, as a click in the open list does.
  void PickGroup(int n) {
    Selector()->SetCurSel(n, true);
    PumpEvents();
  }
  // Hands the key message straight to the editor's hook handler, so no system keyboard hook or
  // real key press is involved. Down and up are separate calls, which lets a test hold a key or
  // repeat it.
  void Press(uint32_t message, uint32_t vk) { m_Editor->OnHookKey(message, vk); }
  void Tap(uint32_t vk) { TapKey(m_Editor, vk); }

  std::unique_ptr<QWidget> m_Host;
  ZDialSettingPage* m_Editor = nullptr;
};

// The record's MKeyType picks both the title and the two direction labels. Cancelling at the end
// of each round closes the editor, so the next type is loaded by a fresh Open.
TEST_F(DialEditor, TitleAndDirectionLabelsFollowTheDialType) {
  struct Case {
    uint32_t type;
    const char* title;
    const char* cw;
    const char* ccw;
  };
  // The last row is a type with no title of its own: the title is empty and the labels fall back
  // to the clockwise and anticlockwise pair that the dial and the touch ring use.
  const Case cases[] = {{kMKeyTypeDial, "Dial设置", "顺时针", "逆时针"},
                        {kMKeyTypeSlider, "滑动条设置", "上划", "下划"},
                        {kMKeyTypeTouchRing, "滑动环设置", "顺时针", "逆时针"},
                        {kMKeyTypeScroller, "Scroller设置", "向上滚动", "向下滚动"},
                        {7, "", "顺时针", "逆时针"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Open(DialWithGroups(1, c.type));
    EXPECT_EQ(Find<ZLabelUI>(m_Editor, "ZDialSettingPage_ZLableUI_Title")->text, QString::fromUtf8(c.title));
    EXPECT_EQ(Find<ZLabelUI>(m_Editor, "ZDialSettingPage_ZLableUI_Clockwise")->text, QString::fromUtf8(c.cw));
    EXPECT_EQ(Find<ZLabelUI>(m_Editor, "ZDialSettingPage_ZLableUI_Anticlockwise")->text, QString::fromUtf8(c.ccw));
    m_Editor->OnCancel();
  }
}

// With one group there is nothing to switch, so the selector is disabled, has no images and uses
// the narrow left padding of 14. With several groups it is enabled and the padding grows to 35,
// beside the icon.
TEST_F(DialEditor, TheSelectorListsEveryGroupButOnlyTheFirstFourSwitch) {
  Open(DialWithGroups(1));
  EXPECT_FALSE(Selector()->isEnabled());
  EXPECT_EQ(Selector()->textPadding.left, 14);
  EXPECT_FALSE(Selector()->normalImage.image);
  EXPECT_FALSE(Selector()->bkImage.image);
  m_Editor->OnOK();

  // Six groups go past the four that have icons, and index 1 makes the editor open on the second
  // entry, so a selector that fell back to entry 0 would be noticed.
  sMuxKeyCfg rec = DialWithGroups(6);
  rec.CurGroupIndex = 1;
  Open(rec);
  EXPECT_TRUE(Selector()->isEnabled());
  EXPECT_EQ(Selector()->textPadding.left, 35);
  EXPECT_TRUE(Selector()->normalImage.image);
  EXPECT_TRUE(Selector()->bkImage.image);  // the icon of group 2
  // Asserted, because the loop below fetches entries 0 to 5 and reads through each pointer.
  ASSERT_EQ(Selector()->GetList()->GetItemCount(), 6);
  for (int n = 0; n < 6; ++n) {
    auto* entry = qobject_cast<ZOptionUI*>(Selector()->GetItem(n));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->objectName(), QString("ZDialSettingPage_COptionUI_Group%1").arg(n));
    EXPECT_EQ(entry->text, QString::fromUtf8("功能") + QString::number(n + 1));
    // Entries 0 to 3 carry an icon; 4 and 5 are listed without one.
    EXPECT_EQ(entry->bkImage.image != nullptr, n < 4) << n;
  }
  EXPECT_EQ(Selector()->GetCurSel(), 1);
  // Entry 4 is the fifth group, the first beyond the switchable four, so the record stays on index
  // 1. Entry 3 is the last that switches, and the floating copy of the selector must follow it.
  PickGroup(4);
  EXPECT_EQ(ReadBack().CurGroupIndex, 1);
  PickGroup(3);
  EXPECT_EQ(ReadBack().CurGroupIndex, 3);
  EXPECT_EQ(Find<ZCombUI>(m_Editor, "ZDialSettingPage_ZCombUI_FloatGroup")->GetCurSel(), 3);
}

// Switching has to store the controls in the group being left before it loads the group being
// entered. Group 0 gets multimedia with volume, group 1 gets the default class, and each must
// still hold its own choice after the round trip.
TEST_F(DialEditor, ChoicesOfAGroupSurviveSwitchingAwayAndBack) {
  Open(DialWithGroups(2));
  ClickOpt("ZDialSettingPage_COptionUI_MultimediaPage");
  ClickOpt("ZDialSettingPage_COptionUI_Volume");
  PickGroup(1);
  // Group 1 is untouched so far, so the choice made in group 0 must not linger in the controls.
  EXPECT_FALSE(Opt("ZDialSettingPage_COptionUI_MultimediaPage")->IsSelected());
  ClickOpt("ZDialSettingPage_COptionUI_DefaultPage");
  PickGroup(0);
  EXPECT_TRUE(Opt("ZDialSettingPage_COptionUI_MultimediaPage")->IsSelected());
  EXPECT_TRUE(Opt("ZDialSettingPage_COptionUI_Volume")->IsSelected());
  m_Editor->OnOK();
  const sMuxKeyCfg out = ReadBack();
  EXPECT_EQ(GroupOf(out, 0).CurMuxFuncClass, kMuxClassMultimedia);
  EXPECT_EQ(GroupOf(out, 0).MultimediaFuncIndex, 1);
  EXPECT_EQ(GroupOf(out, 1).CurMuxFuncClass, kMuxClassDefault);
}

// The focused edit decides the direction: true sends captured keys to KeyR, false to KeyL.
// Modifiers gather in ModifyKey and other keys in Keys, so Ctrl and then Z gives kModCtrl and the
// single code 90.
TEST_F(DialEditor, KeysCapturedInAnEditGoToItsDirection) {
  Open(DialWithGroups(1));
  m_Editor->SetFocusedKeyEdit(true);
  Press(WM_KEYDOWN, kVkLCtrl);
  Press(WM_KEYDOWN, kVkZ);
  Press(WM_KEYDOWN, kVkZ);  // auto-repeat
  Press(WM_KEYUP, kVkZ);
  Press(WM_KEYDOWN, kVkLCtrl);  // Ctrl repeating adds nothing
  Press(WM_KEYUP, kVkLCtrl);
  MuxKeyGroup g = GroupOf(ReadBack(), 0);
  EXPECT_EQ(g.KeyR.ModifyKey, kModCtrl);
  EXPECT_EQ(g.KeyR.Keys, std::vector<uint8_t>{kVkZ});
  // The edit's text must match the text made from the stored keys, so display and record can't
  // drift apart.
  EXPECT_EQ(Find<ZEditUI>(m_Editor, "ZDialSettingPage_ZEditUI_Keys_R")->GetEditor()->text(), KeyListTextOf(g.KeyR));
  EXPECT_TRUE(g.KeyL.Keys.empty());

  m_Editor->SetFocusedKeyEdit(false);
  // A modifier pressed alone sets its flag and adds no key, so KeyL starts with kModWin and an
  // empty list.
  Press(WM_KEYDOWN, kVkLWin);
  Press(WM_KEYUP, kVkLWin);
  // Taps codes 0x41 to 0x51, one more than the list holds. The first sixteen are kept, the last
  // being 0x41 + 15 = 0x50, and 0x51 is dropped.
  for (int i = 0; i < 17; ++i) Tap(0x41 + i);
  // A full list turns modifiers away too, which is why ModifyKey is still kModWin alone
  // afterwards.
  Press(WM_KEYDOWN, kVkLCtrl);
  Press(WM_KEYUP, kVkLCtrl);
  g = GroupOf(ReadBack(), 0);
  EXPECT_EQ(g.KeyL.ModifyKey, kModWin);
  ASSERT_EQ(g.KeyL.Keys.size(), 16u);
  EXPECT_EQ(g.KeyL.Keys.back(), 0x41 + 15);

  // Clearing one direction empties both its keys and its modifiers and leaves the other untouched:
  // KeyR keeps its one key.
  ClickW(Find<ZButton>(m_Editor, "ZDialSettingPage_ZButtonUI_ClearKeysL"));
  g = GroupOf(ReadBack(), 0);
  EXPECT_EQ(g.KeyL.ModifyKey, 0u);
  EXPECT_TRUE(g.KeyL.Keys.empty());
  EXPECT_EQ(g.KeyR.Keys.size(), 1u);
}

// Loads a record of each class and presses OK without changing anything; the record must come back
// the same. That requires the controls of the classes not chosen to be loaded too, since their
// values are part of the record.
TEST_F(DialEditor, EveryClassLoadsAndSavesBack) {
  struct Case {
    int funcClass;
    const char* app;
    const char* option;
  };
  const Case cases[] = {{kMuxClassNone, "", "ZDialSettingPage_COptionUI_NoFunctionPage"},
                        {kMuxClassDefault, "", "ZDialSettingPage_COptionUI_DefaultPage"},
                        {kMuxClassCustom, "", "ZDialSettingPage_COptionUI_KeyBordPage"},
                        {kMuxClassMouse, "", "ZDialSettingPage_COptionUI_MouseKeyPage"},
                        {kMuxClassMultimedia, "", "ZDialSettingPage_COptionUI_MultimediaPage"},
                        {kMuxClassApp, "Photoshop", "ZDialSettingPage_COptionUI_PhotoshopPage"},
                        {kMuxClassApp, "Lightroom", "ZDialSettingPage_COptionUI_LigtroomPage"},
                        {kMuxClassApp, "Premiere Pro", "ZDialSettingPage_COptionUI_PremierePage"},
                        {kMuxClassApp, "Clip Studio Paint", "ZDialSettingPage_COptionUI_ClipStudioPaintPage"},
                        {kMuxClassApp, "TVPaint Animation", "ZDialSettingPage_COptionUI_TVPaintAnimationPage"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    sMuxKeyCfg rec = DialWithGroups(1);
    rec.Reverse = true;
    MuxKeyGroup& g = rec.GetOrAddGroup(0);
    g.CurMuxFuncClass = c.funcClass;
    g.AppName = c.app;
    // Values differ from field to field so that a mix-up shows: default index 2 selects the pen
    // zoom option and multimedia index 1 selects volume. Shift and Alt are set for the mouse and
    // Ctrl is not, so a box left checked from elsewhere is caught.
    g.DefaultFuncIndex = 2;
    g.MultimediaFuncIndex = 1;
    g.MouseModifyKey = kModShift | kModAlt;
    g.KeyR = {kModCtrl, {kVkZ}};
    // Selects the last quick function of each application, index size - 1. The check on the
    // Photoshop canvas rotation item below depends on that item being last in its list.
    for (MuxFuncClass& a : g.AppClasses) a.CurFuncIndex = static_cast<int>(a.QuickFuncs.size()) - 1;
    Open(rec);
    EXPECT_TRUE(Opt(c.option)->IsSelected());
    // A class option keeps the object name of its panel body under "Body" in its user data.
    // Looking the body up by that name checks the link between the two as well as that the body is
    // open.
    EXPECT_TRUE(Find<ZVBoxUI>(m_Editor, Opt(c.option)->sProperty_UI::userData["Body"].asCString())->IsVisible());
    EXPECT_TRUE(Opt("ZDialSettingPage_COptionUI_Default_PenZoom")->IsSelected());
    EXPECT_TRUE(Opt("ZDialSettingPage_COptionUI_Volume")->IsSelected());
    EXPECT_TRUE(Opt("ZDialSettingPage_COptionUI_Shift")->IsSelected());
    EXPECT_FALSE(Opt("ZDialSettingPage_COptionUI_Ctrl")->IsSelected());
    EXPECT_TRUE(Opt(MakeAppQuickFuncItemName("Photoshop", QString::fromUtf8("画布旋转")))->IsSelected());
    m_Editor->OnOK();
    const sMuxKeyCfg out = ReadBack();
    EXPECT_TRUE(out.Reverse);
    // Comparing the whole JSON also covers fields without a check of their own here, such as the
    // keys and the index of each application. On a failure the saved JSON is printed.
    EXPECT_EQ(out.ToJson(), rec.ToJson()) << out.ToJson().toStyledString();
  }
}

// Three choices land in three places: the class and application name in the group, the function in
// that application's entry, and Reverse on the record itself, outside the groups. The chosen
// Premiere function is third in its list, hence index 2.
TEST_F(DialEditor, ChoosingAClassAndItsFunctionIsSavedOnOk) {
  Open(DialWithGroups(1));
  ClickOpt("ZDialSettingPage_COptionUI_PremierePage");
  ClickOpt(MakeAppQuickFuncItemName("Premiere Pro", QString::fromUtf8("时间单位缩放")));
  ClickOpt("ZDialSettingPage_COptionUI_Reverse");
  m_Editor->OnOK();
  MuxKeyGroup g = GroupOf(ReadBack(), 0);
  EXPECT_EQ(g.CurMuxFuncClass, kMuxClassApp);
  EXPECT_EQ(g.AppName, "Premiere Pro");
  EXPECT_EQ(g.FindAppClass("Premiere Pro")->CurFuncIndex, 2);
  EXPECT_TRUE(ReadBack().Reverse);
}

TEST_F(DialEditor, OddRecordsAreShownWithoutAddingGroups) {
  // No groups: a default group of class 0; saving creates group 0.
  Open(DialWithGroups(0));
  // The selector lists the groups the record really has, so it is empty here although the controls
  // show a default group.
  EXPECT_EQ(Selector()->GetList()->GetItemCount(), 0);
  EXPECT_TRUE(Opt("ZDialSettingPage_COptionUI_NoFunctionPage")->IsSelected());
  m_Editor->SetFocusedKeyEdit(true);
  Tap(kVkZ);
  EXPECT_TRUE(ReadBack().groups.empty());  // captured keys wait for the group
  // OK is the step that creates the missing group; until then the read-back above finds none.
  m_Editor->OnOK();
  EXPECT_EQ(ReadBack().groups.size(), 1u);
  EXPECT_EQ(GroupOf(ReadBack(), 0).CurMuxFuncClass, kMuxClassNone);

  // An index naming none of the groups: nothing is added or written.
  for (int bad : {5, -1}) {
    // With two groups, 5 lies past the end and -1 before the start. The click on the multimedia
    // option has no group to be stored in, so the record must come back as it went in.
    sMuxKeyCfg rec = DialWithGroups(2);
    rec.CurGroupIndex = bad;
    Open(rec);
    ClickOpt("ZDialSettingPage_COptionUI_MultimediaPage");
    m_Editor->OnOK();
    EXPECT_EQ(ReadBack().ToJson(), rec.ToJson()) << bad;
  }

  // An application without a preset keeps its class and name.
  sMuxKeyCfg rec = DialWithGroups(1);
  // "Krita" has no class option in this editor. Pressing OK must not replace the stored class and
  // name with whatever option is shown instead.
  rec.GetOrAddGroup(0).CurMuxFuncClass = kMuxClassApp;
  rec.GetOrAddGroup(0).AppName = "Krita";
  Open(rec);
  m_Editor->OnOK();
  EXPECT_EQ(GroupOf(ReadBack(), 0).CurMuxFuncClass, kMuxClassApp);
  EXPECT_EQ(GroupOf(ReadBack(), 0).AppName, "Krita");
}

// The wheel box is checked and disabled, so clicking it changes nothing. What reaches the record
// is MouseModifyKey: it starts as Ctrl, the Ctrl click removes that and the Alt click adds
// kModAlt.
TEST_F(DialEditor, TheMouseWheelBoxStaysCheckedAndOnlyModifiersAreStored) {
  sMuxKeyCfg rec = DialWithGroups(1);
  rec.GetOrAddGroup(0).CurMuxFuncClass = kMuxClassMouse;
  Open(rec);
  // The object name ends with a space, and the lookup by name has to include it.
  ZOptionUI* wheel = Opt("ZDialSettingPage_COptionUI_MouseWheel ");
  EXPECT_TRUE(wheel->IsSelected());
  EXPECT_FALSE(wheel->isEnabled());
  ClickW(wheel);
  EXPECT_TRUE(wheel->IsSelected());
  ClickOpt("ZDialSettingPage_COptionUI_Ctrl");  // a new group has Ctrl: now off
  ClickOpt("ZDialSettingPage_COptionUI_Alt");
  m_Editor->OnOK();
  EXPECT_EQ(GroupOf(ReadBack(), 0).MouseModifyKey, kModAlt);
}

// A closed editor stays silent: neither OK, Cancel nor a disconnect puts a message on the bus. An
// open one is cancelled by a device connecting, while a click elsewhere in the host accepts it.
TEST_F(DialEditor, OkCancelAndDeviceEvents) {
  m_Editor->OnOK();
  m_Editor->OnCancel();
  DispatchCmdMsg(msg::DevDisConnected, {});
  EXPECT_EQ(m_Bus->Count(msg::ZDialSettingPage_OK), 0);
  EXPECT_EQ(m_Bus->Count(msg::ZDialSettingPage_Cancel), 0);

  Open(DialWithGroups(1));
  DispatchCmdMsg(msg::DevConnected, {});
  EXPECT_FALSE(m_Editor->isVisible());
  EXPECT_EQ(m_Bus->Count(msg::ZDialSettingPage_Cancel), 1);

  // A plain button in the host's top left corner stands for anything outside the editor. The spy
  // shows that the click which closes the editor still reaches the button and isn't used up by the
  // closing.
  auto* other = new QPushButton("other", m_Host.get());
  other->setGeometry(10, 10, 80, 30);
  other->show();
  QSignalSpy pressed(other, &QPushButton::pressed);
  Open(DialWithGroups(1));
  QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(m_Bus->Count(msg::ZDialSettingPage_OK), 1);
  EXPECT_EQ(pressed.count(), 1);
  EXPECT_FALSE(m_Editor->isVisible());
}

// Opening on an application class expands its panel and scrolls the body until the panel's top is
// at the top of the view.
TEST_F(DialEditor, ALightroomGroupOpensItsPanelAtTheTop) {
  sMuxKeyCfg rec = DialWithGroups(1);
  rec.GetOrAddGroup(0).CurMuxFuncClass = kMuxClassApp;
  rec.GetOrAddGroup(0).AppName = "Lightroom";
  Open(rec);
  auto* body = Find<ZVBoxUI>(m_Editor, "ZDialSettingPage_Body");
  auto* panel = Find<ZVBoxUI>(m_Editor, "ZDialSettingPage_ZVBox_Ligtroom");
  int pos = 0;
  ASSERT_TRUE(body->GetChildPos(panel, pos));
  // A panel near the end can't reach the top, so the position stops at the scroll range: a panel
  // at 900 with a range of 700 would give 700.
  EXPECT_EQ(body->GetVScrollPos(), std::min(pos, body->vScrollBar->GetRange()));
  EXPECT_EQ(panel->GetMinHeight(), panel->GetContentHeight());
  EXPECT_GT(panel->GetMinHeight(), kClosedPanelHeight);
  // Scrolled past the selector, its floating copy shows.
  EXPECT_TRUE(Find<ZCombUI>(m_Editor, "ZDialSettingPage_ZCombUI_FloatGroup")->isVisible());
  // Back at the top the real selector is in view again, so the floating copy must hide.
  body->SetVScrollPos(0);
  EXPECT_FALSE(Find<ZCombUI>(m_Editor, "ZDialSettingPage_ZCombUI_FloatGroup")->isVisible());
}

TEST_F(DialEditor, DraggingStopsAtTheParentsEdgesAndIsRemembered) {
  Open(DialWithGroups(1));
  // Starting place: 400 pixels in from the host's right edge, and 10 pixels above the vertical
  // centre for a height of 578.
  EXPECT_EQ(m_Editor->pos(), QPoint(kHostW - 400, (kHostH - 578) / 2 - 10));
  const QPoint grip(100, 20);  // the title bar
  QTest::mousePress(m_Editor, Qt::LeftButton, {}, grip);
  // The move event is built by hand so that it carries the left button as held and a position far
  // outside the host. A shift of 5000 pixels overshoots any edge, leaving the limit to decide
  // where the editor stops.
  QMouseEvent far(QEvent::MouseMove, grip - QPoint(5000, 5000), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(m_Editor, &far);
  QTest::mouseRelease(m_Editor, Qt::LeftButton, {}, grip);
  EXPECT_EQ(m_Editor->pos(), QPoint(0, 0));
  QTest::mousePress(m_Editor, Qt::LeftButton, {}, grip);
  QMouseEvent out(QEvent::MouseMove, grip + QPoint(5000, 5000), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(m_Editor, &out);
  QTest::mouseRelease(m_Editor, Qt::LeftButton, {}, grip);
  // The limits aren't symmetric. Top and left stop at 0, while right and bottom let half of the
  // editor leave the host: 185 of its 370 pixels across and 289 of 578 down.
  EXPECT_EQ(m_Editor->pos(), QPoint(kHostW - 185, kHostH - 289));
  m_Editor->OnOK();
  Open(DialWithGroups(1));
  EXPECT_EQ(m_Editor->pos(), QPoint(kHostW - 185, kHostH - 289));
}

// The parameter is the skin number, 0 or 1.
class DialEditorSkins : public DialEditor, public ::testing::WithParamInterface<int> {};

TEST_P(DialEditorSkins, EveryClassExpandedOnce) {
  // The fixture has already created an editor, so it is destroyed before the skin changes and a
  // new one is built under the chosen skin. m_Editor must be set again and attached, because the
  // old pointer is dead.
  ZDialSettingPage::DestroyInstance();
  UseSkin(GetParam());
  m_Editor = ZDialSettingPage::GetInstance(*m_Host);
  Attach(m_Editor, m_Host.get());
  sMuxKeyCfg rec = DialWithGroups(4);
  // Keys in both directions give the custom panel something to show in its edits. The class stays
  // the new group's own; each round selects and expands its panel by hand.
  rec.GetOrAddGroup(0).KeyR = {kModCtrl, {kVkZ}};
  rec.GetOrAddGroup(0).KeyL = {kModCtrl | kModShift, {kVkZ}};
  const char* panels[][2] = {{"default", "ZDialSettingPage_COptionUI_DefaultPage"},
                             {"custom", "ZDialSettingPage_COptionUI_KeyBordPage"},
                             {"mouse", "ZDialSettingPage_COptionUI_MouseKeyPage"},
                             {"multimedia", "ZDialSettingPage_COptionUI_MultimediaPage"},
                             {"photoshop", "ZDialSettingPage_COptionUI_PhotoshopPage"},
                             {"lightroom", "ZDialSettingPage_COptionUI_LigtroomPage"},
                             {"premiere", "ZDialSettingPage_COptionUI_PremierePage"},
                             {"clipstudio", "ZDialSettingPage_COptionUI_ClipStudioPaintPage"},
                             {"tvpaint", "ZDialSettingPage_COptionUI_TVPaintAnimationPage"},
                             {"nofunction", "ZDialSettingPage_COptionUI_NoFunctionPage"}};
  for (const auto& [label, option] : panels) {
    // Each round reloads the same record and ends with a cancel, so a class selected for one
    // picture doesn't carry over to the next.
    Open(rec);
    Opt(option)->SetSelected(true, false);
    m_Editor->ExpandClassPanel(Opt(option), true, false);
    SaveShot(m_Editor, QString("dial_editor_%1_skin%2.png").arg(label).arg(GetParam()));
    m_Editor->OnCancel();
  }
  Open(rec);
  Find<ZVBoxUI>(m_Editor, "ZDialSettingPage_Body")->SetVScrollPos(0);
  // The drop-down is opened for one picture and closed again before the host is captured.
  Selector()->ShowDropDown(true);
  SaveShot(m_Editor, QString("dial_editor_selector_open_skin%1.png").arg(GetParam()));
  Selector()->ShowDropDown(false);
  SaveShot(m_Host.get(), QString("dial_editor_in_host_skin%1.png").arg(GetParam()));
}

// Runs the pictures once per skin. The skin number is part of every file name, so the second run
// doesn't overwrite the first.
INSTANTIATE_TEST_SUITE_P(BothSkins, DialEditorSkins, ::testing::Values(0, 1));

}  // namespace
}  // namespace penpanel::testing
