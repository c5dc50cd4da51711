// Key capture of both editors on a private Xvfb: the capture field takes the
// keyboard grab while it has the focus, keys pressed through XTest reach the
// record through the key table, the field itself gets no typing, and moving
// the focus away releases the keyboard.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <initializer_list>

#include "penpanel/base/base_state.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/app_log.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/vk_list_store.h"
#include "penpanel/widgets/control_ui.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/base/res_pack.h"
#include "penpanel/model/panel_model.h"
#include "penpanel/base/tests/qt_app_env.h"
#include "penpanel/driverlink/key_func.h"
#include "penpanel/driverlink/mux_key_cfg.h"
#include "penpanel/pages/editors/dial_setting_page.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/widgets/edit_ui.h"
#include "penpanel/widgets/single_windows.h"
#include "tests/e2e/x_session.h"
#include "tests/e2e/x_test_main.h"
#include "tests/support/temp_dir.h"

// Last: Xlib's macros clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace penpanel {
namespace {

// Upper bound in milliseconds for the waits in this test program; each one is written as a
// condition to poll, not as a fixed sleep.
constexpr int kWaitMs = 20000;
// A connection to the X server separate from Qt's own, so keys faked and grabs tried through it
// come from another client. Opened and closed in main, around the life of QApplication.
Display* g_Dpy = nullptr;
// The key editor's browse button is not used here.
QtDesktop g_Desktop;

bool PumpUntil(const std::function<bool()>& pred) { return penpanel_test::PumpUntil(pred, kWaitMs); }

// Presses the keys in the order given and releases them in reverse, so that modifiers enclose the
// key they modify: {Ctrl, Shift, a} becomes Ctrl, Shift and a down, then a, Shift and Ctrl up.
void Chord(std::initializer_list<KeySym> syms) {
  for (KeySym s : syms) XTestFakeKeyEvent(g_Dpy, XKeysymToKeycode(g_Dpy, s), True, CurrentTime);
  for (auto it = std::rbegin(syms); it != std::rend(syms); ++it)
    XTestFakeKeyEvent(g_Dpy, XKeysymToKeycode(g_Dpy, *it), False, CurrentTime);
  // Xlib buffers requests. Without the sync the fake keys could stay in this connection's buffer
  // while the test pumps Qt's events and waits for them.
  XSync(g_Dpy, False);
}

// Probes by trying the grab: the X server refuses it while another client holds the keyboard. A
// grab that succeeds is given back at once, or the probe itself would take the keys away from the
// editor.
bool OtherClientCanGrabKeyboard() {
  const int status =
      XGrabKeyboard(g_Dpy, DefaultRootWindow(g_Dpy), False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (status == GrabSuccess) XUngrabKeyboard(g_Dpy, CurrentTime);
  XSync(g_Dpy, False);
  return status == GrabSuccess;
}

// The editor as its own window (before the device detail page adopts it), active.
template <typename Editor>
void ShowActive(Editor* editor) {
  // Qt reports a focus widget only inside an active window, so the capture field can't be focused
  // before this wait has succeeded.
  editor->move(200, 100);
  editor->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(editor, kWaitMs));
}

// The part of the application the editors use, fresh for each test.
class EditorsKeyCapture : public ::testing::Test {
 protected:
  // Runs the deletions posted with deleteLater() during the test now, while the services below
  // still exist; gtest destroys the fixture's members after TearDown.
  void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // Members are built from top to bottom and destroyed in reverse, so the windows at the end go
  // before the log, base state and model at the start. Keep that order when adding one.
  InstalledLogFile m_Log;
  InstalledBaseState m_Base;
  InstalledResPack m_ResPack;
  InstalledModel m_Model;
  InstalledDriverLinkContext m_LinkContext;
  InstalledVKeyBoardStore m_Keyboards;
  InstalledSkinLookup m_Skin;
  InstalledControlDefaults m_Controls;
  InstalledOptionGroups m_OptionGroups;
  InstalledCmdSender m_CmdBus;
  InstalledSingleWindows m_Windows;
};

TEST_F(EditorsKeyCapture, TheKeyEditorsFieldCapturesCtrlShiftAFromTheKeyboard) {
  QWidget owner;
  ZKeySettingPage* editor = ZKeySettingPage::GetInstance(g_Desktop, owner);
  sKeyFunc rec;
  rec.EKFunc = kFuncCombo;
  editor->ShowPanel(rec, kKeySourceExpressKey, kKeyPlaceExpressKey);
  editor->SetKeyFunc("HKey0", 0, rec, "x11");
  ASSERT_NO_FATAL_FAILURE(ShowActive(editor));
  auto* field = editor->findChild<ZEditUI*>("ZKeySettingPage_ZEdit_Keys");
  ASSERT_TRUE(field);
  field->GetEditor()->setFocus();
  ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == field->GetEditor(); }));
  EXPECT_FALSE(OtherClientCanGrabKeyboard());

  Chord({XK_Control_L, XK_Shift_L, XK_a});
  QString key, tag;
  int index = 0;
  // The keys pass through the X server and Qt's event loop, so the record is polled. The modifiers
  // go into the mask and leave Keys empty, so the wait ends with A, when Ctrl and Shift are
  // already down.
  ASSERT_TRUE(PumpUntil([&] {
    editor->GetKeyFunc(key, index, rec, tag);
    return !rec.Keys.empty();
  }));
  EXPECT_EQ(rec.Keys, std::vector<int32_t>{65});
  EXPECT_EQ(rec.CombKeyMask, kModCtrl | kModShift);
  EXPECT_EQ(field->GetEditor()->text(), KeyComboText(rec, false));  // the record's text, not the typing

  // Focus elsewhere: the keyboard is free again and typing goes to the widget.
  auto* name = editor->findChild<ZEditUI*>("ZKeySettingPage_ZEdit_CustomKeyName");
  name->GetEditor()->setFocus();
  EXPECT_TRUE(PumpUntil([] { return OtherClientCanGrabKeyboard(); }));
  Chord({XK_x});
  EXPECT_TRUE(PumpUntil([&] { return name->GetEditor()->text() == "x"; }));
  editor->GetKeyFunc(key, index, rec, tag);
  // Still the single key from the chord: the x typed into the name field was not captured as well.
  EXPECT_EQ(rec.Keys.size(), 1u);
  editor->OnCancel();
}

TEST_F(EditorsKeyCapture, TheDialEditorsClockwiseFieldCapturesCtrlZ) {
  QWidget owner;
  ZDialSettingPage* editor = ZDialSettingPage::GetInstance(owner);
  sMuxKeyCfg rec;
  // Starting in the custom class spares the test a click on a group header before the capture
  // field is used.
  rec.GetOrAddGroup(0).CurMuxFuncClass = kMuxClassCustom;
  editor->ShowPanel(false);
  editor->SetDialFunc(0, rec, "x11");
  ASSERT_NO_FATAL_FAILURE(ShowActive(editor));
  auto* field = editor->findChild<ZEditUI*>("ZDialSettingPage_ZEditUI_Keys_R");
  ASSERT_TRUE(field);
  field->GetEditor()->setFocus();
  ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == field->GetEditor(); }));
  EXPECT_FALSE(OtherClientCanGrabKeyboard());
  Chord({XK_Control_L, XK_z});
  int index = 0;
  QString tag;
  MuxKeyGroup g;
  // GetGroup is tested first, so g is looked at only after it has been filled in from the record
  // just read.
  ASSERT_TRUE(PumpUntil([&] {
    editor->GetDialFunc(index, rec, tag);
    return rec.GetGroup(0, g) && !g.KeyR.Keys.empty();
  }));
  EXPECT_EQ(g.KeyR.ModifyKey, kModCtrl);
  EXPECT_EQ(g.KeyR.Keys, std::vector<uint8_t>{90});
  // The chord goes to the focused field's direction alone; the other direction's list stays empty.
  EXPECT_TRUE(g.KeyL.Keys.empty());
  EXPECT_EQ(field->GetEditor()->text(), KeyListTextOf(g.KeyR));
  // No other widget takes the focus here: losing it is enough to release the grab.
  field->GetEditor()->clearFocus();
  EXPECT_TRUE(PumpUntil([] { return OtherClientCanGrabKeyboard(); }));
  editor->OnCancel();
}

}  // namespace
}  // namespace penpanel

int main(int argc, char** argv) {
  return e2e::RunOnPrivateX(argc, argv, [](e2e::XSession& session, const std::filesystem::path&) {
    penpanel::g_Dpy = XOpenDisplay(session.Name().c_str());
    // QApplication keeps referring to argc and argv while it lives, so both are declared outside
    // the block that holds it.
    int qtArgc = 1;
    char name[] = "penpanel_editors_x11_test";
    char* qtArgv[] = {name, nullptr};
    int rc = 0;
    {
      // The block ends QApplication, and with it Qt's X connection, before the test's own display
      // is closed.
      QApplication app(qtArgc, qtArgv);
      // The editors are top-level windows here; closing the last one must not make Qt quit between
      // tests.
      app.setQuitOnLastWindowClosed(false);
      rc = RUN_ALL_TESTS();
    }
    XCloseDisplay(penpanel::g_Dpy);
    return rc;
  });
}
