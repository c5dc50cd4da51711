// The editors in the real composition: Penpanel's main window and start-up
// services in-process, the real penhost and a simulated tablet. Each editor
// is opened the way the express-key page opens it, driven through its named
// controls and closed by a press outside; the opener stores the record, and
// the key or dial on the simulated tablet then injects the new function.

#include "penpanel/app/main_window.h"
#include "penpanel/app/tests/panel_world.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/driverlink/key_func.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/driverlink/mux_key_cfg.h"
#include "penpanel/pages/editors/dial_setting_page.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/shell/input_hook.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/option_ui.h"

#include <QTest>

namespace penpanel::testing {
namespace {

constexpr const char* kKeyTag = "ZPlateShortcutPage";
constexpr const char* kDialTag = "ZPlateShortcutPage_MKey";

// What the express-key page does on the editors' OK: keep its own answer.
class Opener : public ICmdMsgHandler {
 public:
  Opener() { Register(this, CallHandlerOnCmdMsg); }
  ~Opener() override { Unregister(this); }
  void OnCmdMsg(QString name, const CmdMsgParam&) override {
    if (name == msg::ZKeySettingPanel_OK) {
      QString key, tag;
      int index = 0;
      sKeyFunc rec;
      ZKeySettingPage::GetInstance()->GetKeyFunc(key, index, rec, tag);
      if (tag == kKeyTag) stored += SetExpressKeyFunc(key, rec) ? 1 : 0;
    } else if (name == msg::ZDialSettingPage_OK) {
      int index = 0;
      sMuxKeyCfg rec;
      QString tag;
      ZDialSettingPage::GetInstance()->GetDialFunc(index, rec, tag);
      if (tag == kDialTag) stored += SetDialCfg(index, rec) ? 1 : 0;
    }
  }
  int stored = 0;
};

class EditorsWorld : public PanelWorld {
 protected:
  // The tablet plugged and read, its key configuration present as the
  // express-key page makes it when the device connects.
  void Ready() {
    ASSERT_TRUE(StartPanel());
    ASSERT_TRUE(WaitBus(QStringLiteral("DriverHasOpen"))) << DriverLog();
    ASSERT_TRUE(PlugTablet()) << DriverLog();
    ASSERT_TRUE(EnsureDeviceKeyCfg(kWorldModel));
  }
  template <typename Editor>
  Editor* Attached(Editor* editor) {
    editor->SetFloat(true, false, false);
    editor->setParent(Window());
    return editor;
  }

  void ClickIn(QWidget* editor, const char* container, const QString& name) {
    auto* w = editor->findChild<ZControlUI*>(name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    auto* box = editor->findChild<ZVBoxUI*>(container);
    PumpEvents();
    for (QWidget* p = w; p; p = p->parentWidget()) {
      int pos = 0;
      if (box->GetChildPos(p, pos)) {
        box->UpdateLayout();
        box->SetVScrollPos(pos);
        break;
      }
    }
    PumpEvents();
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
  }
  void PressOutside() { QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(10, 10)); }
  // Presses and releases `sim` until penhost's output holds `want` (it reloads
  // its configuration after Penpanel's save).
  bool OutputAfter(const std::string& press, const std::string& release, const std::string& want) {
    for (int attempt = 0; attempt < 20; ++attempt) {
      const size_t from = InputCount();
      if (!Sim(press) || (!release.empty() && !Sim(release))) return false;
      if (PumpUntil([&] { return InputText(from).find(want) != std::string::npos; }, 1000)) return true;
    }
    return false;
  }
};

// One world for both editors: a later world in the same process does not
// get its tablet read again.
TEST_F(EditorsWorld, FunctionsChosenInTheKeyAndDialEditorsReachPenhost) {
  ASSERT_NO_FATAL_FAILURE(Ready());
  Opener opener;
  {
    SCOPED_TRACE("key editor");
  ZKeySettingPage* editor = Attached(ZKeySettingPage::GetInstance());
  sKeyFunc rec;
  ASSERT_TRUE(GetExpressKeyFunc("HKey0", rec));
  EXPECT_EQ(rec.Keys, std::vector<int32_t>{69});
  // What a plug-in function left in the record goes with the keyboard function chosen below.
  rec.PluginAppPath = "/opt/plugins/brush";
  rec.PluginCmd = "next";
  ASSERT_TRUE(SetExpressKeyFunc("HKey0", rec));
  editor->ShowPanel(rec, kKeySourceExpressKey, kKeyPlaceExpressKey);
  editor->SetKeyFunc("HKey0", 0, rec, kKeyTag);
  ClickIn(editor, "ZKeySettingPage_FuncPages", "ZKeySettingPage_COptionUI_KeyBordPage");
  ClickIn(editor, "ZKeySettingPage_FuncPages", "ZKeySettingPage_ButtonUI_ClearKeys");
  // What the keyboard hook hands over: Ctrl, Shift and A pressed.
  editor->OnHookKey(WM_KEYDOWN, 162);
  editor->OnHookKey(WM_KEYDOWN, 160);
  editor->OnHookKey(WM_KEYDOWN, 65);
  for (uint32_t vk : {65, 160, 162}) editor->OnHookKey(WM_KEYUP, vk);
  PressOutside();
  EXPECT_FALSE(editor->isVisible());
  ASSERT_EQ(opener.stored, 1);
  sKeyFunc saved;
  ASSERT_TRUE(GetExpressKeyFunc("HKey0", saved));
  EXPECT_EQ(saved.EKFunc, kFuncCombo);
  EXPECT_EQ(saved.Keys, std::vector<int32_t>{65});
  EXPECT_EQ(saved.CombKeyMask, kModCtrl | kModShift);
  EXPECT_EQ(saved.PluginAppPath, "");
  EXPECT_EQ(saved.PluginCmd, "");
  // Express key 0 now types Ctrl+Shift+A.
  EXPECT_TRUE(OutputAfter("keys t1 0x1", "keys t1 0x0", "K41")) << InputText() << DriverLog();
  const std::string out = InputText();
  const size_t a = out.rfind("K41");
  EXPECT_NE(out.rfind("K11", a), std::string::npos) << out;
  EXPECT_NE(out.rfind("K10", a), std::string::npos) << out;
  }
  {
    SCOPED_TRACE("dial editor");
  ZDialSettingPage* editor = Attached(ZDialSettingPage::GetInstance());
  sMuxKeyCfg rec;
  ASSERT_TRUE(GetDialCfg(0, rec));
  editor->ShowPanel(false);
  editor->SetDialFunc(0, rec, kDialTag);
  ClickIn(editor, "ZDialSettingPage_Body", "ZDialSettingPage_COptionUI_KeyBordPage");
  ClickIn(editor, "ZDialSettingPage_Body", "ZDialSettingPage_ZButtonUI_ClearKeysR");
  ClickIn(editor, "ZDialSettingPage_Body", "ZDialSettingPage_ZButtonUI_ClearKeysL");
  editor->SetFocusedKeyEdit(true);
  for (uint32_t vk : {90u}) {
    editor->OnHookKey(WM_KEYDOWN, vk);
    editor->OnHookKey(WM_KEYUP, vk);
  }
  editor->SetFocusedKeyEdit(false);
  editor->OnHookKey(WM_KEYDOWN, 89);
  editor->OnHookKey(WM_KEYUP, 89);
  PressOutside();
  ASSERT_EQ(opener.stored, 2);
  sMuxKeyCfg saved;
  ASSERT_TRUE(GetDialCfg(0, saved));
  MuxKeyGroup g;
  ASSERT_TRUE(saved.GetGroup(saved.CurGroupIndex, g));
  EXPECT_EQ(g.CurMuxFuncClass, kMuxClassCustom);
  EXPECT_EQ(g.KeyR.Keys, std::vector<uint8_t>{90});
  EXPECT_EQ(g.KeyR.ModifyKey, 0u);
  EXPECT_EQ(g.KeyL.Keys, std::vector<uint8_t>{89});
  // Dial 0 (reported as number 1) now sends the custom keys instead of its default zoom.
  EXPECT_TRUE(OutputAfter("dial t1 1 1", "", "K5A")) << InputText() << DriverLog();
  EXPECT_TRUE(OutputAfter("dial t1 1 2", "", "K59")) << InputText() << DriverLog();
  }
}

}  // namespace
}  // namespace penpanel::testing
