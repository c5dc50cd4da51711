// The shell services on a private Xvfb with a real tray host (trayer): the
// tray icon embedded and its menu opened and clicked through XTest, hot keys
// pressed through XTest with another client holding a conflicting grab, and
// the keyboard hook as a real keyboard grab. Screenshots go to screens/.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "penpanel/base/app_log.h"
#include "penpanel/base/tests/qt_app_env.h"
#include "penpanel/shell/hot_key.h"
#include "penpanel/shell/input_hook.h"
#include "penpanel/shell/tray.h"
#include "tests/e2e/x_session.h"
#include "tests/e2e/x_test_main.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

// Last: Xlib's macros clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace penpanel {
namespace {

// Generous: other test programs load the machine at the same time.
constexpr int kWaitMs = 20000;

bool PumpUntil(const std::function<bool()>& pred) { return penpanel_test::PumpUntil(pred, kWaitMs); }

Display* g_Dpy = nullptr;  // the test's own X client: the user's hands and "another program"
e2e::XSession* g_Session = nullptr;
bool g_TrayHost = false;

void Chord(std::initializer_list<KeySym> syms) {
  for (KeySym s : syms) XTestFakeKeyEvent(g_Dpy, XKeysymToKeycode(g_Dpy, s), True, CurrentTime);
  for (auto it = std::rbegin(syms); it != std::rend(syms); ++it)
    XTestFakeKeyEvent(g_Dpy, XKeysymToKeycode(g_Dpy, *it), False, CurrentTime);
  XSync(g_Dpy, False);
}

void ClickAt(QPoint p, unsigned button) {
  XTestFakeMotionEvent(g_Dpy, DefaultScreen(g_Dpy), p.x(), p.y(), CurrentTime);
  XTestFakeButtonEvent(g_Dpy, button, True, CurrentTime);
  XTestFakeButtonEvent(g_Dpy, button, False, CurrentTime);
  XSync(g_Dpy, False);
}

// A picture of a screen area; the image is null when it could not be taken.
QImage ScreenArea(const QRect& r, const std::filesystem::path& png) {
  if (!g_Session->Screenshot({0, r.x(), r.y(), r.width(), r.height(), ""}, png)) return QImage();
  return QImage(QString::fromStdString(png.string()));
}

QIcon PenIcon() {
  QPixmap pixmap(22, 22);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0x2d, 0x7d, 0xd2));
  p.setPen(Qt::NoPen);
  p.drawEllipse(2, 2, 18, 18);
  return QIcon(pixmap);
}

TEST(TrayHost, IconIsEmbeddedAndItsMenuReportsTheClickedItem) {
  if (!g_TrayHost) GTEST_SKIP() << "no tray host (trayer)";
  ASSERT_TRUE(PumpUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }));
  ZTray tray;
  tray.SetIcon(PenIcon());
  tray.SetToolTip("Pen tablet");
  tray.AddMenuItem("TRAY_ITEM_SHOW", "打开主界面");
  tray.AddMenuItem("TRAY_ITEM_CLOSE", "退出");
  QSignalSpy spy(&tray, &ZTray::TrayMenuItemClicked);
  tray.SetVisible(true);
  ASSERT_TRUE(PumpUntil([&] { return tray.GetTrayIcon()->geometry().width() > 0; }));

  // The host may still be placing the icon when it first reports a geometry: click where it is
  // now until the menu opens.
  QMenu* menu = tray.GetMenu();
  const auto menuOpen = [&] { return menu->isVisible() && !menu->geometry().isEmpty(); };
  QRect icon = tray.GetTrayIcon()->geometry();
  for (int attempt = 0; attempt < 10 && !menuOpen(); ++attempt) {
    icon = tray.GetTrayIcon()->geometry();
    ClickAt(icon.center(), 3);
    penpanel_test::PumpUntil(menuOpen, 2000);
  }
  ASSERT_TRUE(menuOpen());
  const std::filesystem::path menuPng = e2e::ScreensDir() / "shell_tray_menu.png";
  ASSERT_TRUE(PumpUntil([&] { return e2e::Painted(ScreenArea(menu->geometry(), menuPng)); }));
  const QRect shot = menu->geometry().united(icon).adjusted(-40, -10, 40, 10).intersected(QRect(0, 0, 1920, 1080));
  EXPECT_FALSE(ScreenArea(shot, menuPng).isNull());

  QAction* close = menu->findChild<QAction*>("TRAY_ITEM_CLOSE");
  ASSERT_NE(close, nullptr);
  ClickAt(menu->mapToGlobal(menu->actionGeometry(close).center()), 1);
  ASSERT_TRUE(PumpUntil([&] { return spy.count() >= 1; }));
  QTest::qWait(50);  // a second report would come without a sign: give it the time
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toString(), "TRAY_ITEM_CLOSE");

  // The icon in its host, the menu closed again.
  ASSERT_TRUE(PumpUntil([&] { return !menu->isVisible(); }));
  const QRect host = tray.GetTrayIcon()->geometry().adjusted(-60, -6, 6, 6).intersected(QRect(0, 0, 1920, 1080));
  // Taken once the host has drawn it again after the menu: two pictures in a row alike.
  const std::filesystem::path iconPng = e2e::ScreensDir() / "shell_tray_icon.png";
  QImage last;
  EXPECT_TRUE(PumpUntil([&] {
    const QImage now = ScreenArea(host, iconPng);
    const bool settled = !now.isNull() && now == last;
    last = now;
    return settled;
  }));
}

TEST(X11HotKeys, PressesReachTheManagerAndAConflictKeepsTheOldCombination) {
  InstalledHotKeys hotKeys(platform::CreateGlobalHotKeys());
  QSignalSpy spy(ZHotKeyMng::GetInstance(), &ZHotKeyMng::HotKeyActivated);
  ASSERT_TRUE(RegisterGlobalHotKey(kHotKeyShowMainWnd, MOD_CONTROL | MOD_ALT, 0x54));  // T
  ASSERT_TRUE(RegisterGlobalHotKey(kHotKeyShowPrimaryPenDataWnd, kPrimaryPenDataModifiers, kPrimaryPenDataKey));
  Chord({XK_Control_L, XK_Alt_L, XK_t});
  Chord({XK_Control_L, XK_Alt_L, XK_Shift_L, XK_p});
  ASSERT_TRUE(PumpUntil([&] { return spy.count() >= 2; }));
  EXPECT_EQ(spy.at(0).at(0).toString(), kHotKeyShowMainWnd);
  EXPECT_EQ(spy.at(1).at(0).toString(), kHotKeyShowPrimaryPenDataWnd);
  spy.clear();

  // Another program holds Ctrl+Alt+H: the move is refused, Ctrl+Alt+T still works.
  const KeyCode h = XKeysymToKeycode(g_Dpy, XK_h);
  XGrabKey(g_Dpy, h, ControlMask | Mod1Mask, DefaultRootWindow(g_Dpy), True, GrabModeAsync, GrabModeAsync);
  XSync(g_Dpy, False);
  EXPECT_FALSE(RegisterGlobalHotKey(kHotKeyShowMainWnd, MOD_CONTROL | MOD_ALT, 0x48));
  Chord({XK_Control_L, XK_Alt_L, XK_t});
  ASSERT_TRUE(PumpUntil([&] { return spy.count() >= 1; }));
  EXPECT_EQ(spy.at(0).at(0).toString(), kHotKeyShowMainWnd);
  XUngrabKey(g_Dpy, h, ControlMask | Mod1Mask, DefaultRootWindow(g_Dpy));
  XSync(g_Dpy, False);
}

struct HookEvent {
  uintptr_t message;
  uint32_t vk;
  uint32_t flags;
  bool operator==(const HookEvent&) const = default;
};
std::vector<HookEvent> g_HookEvents;

intptr_t RecordAndSwallow(int code, uintptr_t message, intptr_t lParam) {
  const auto* record = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
  g_HookEvents.push_back({message, record->vkCode, record->flags});
  return 1;
}

bool OtherClientCanGrabKeyboard() {
  const int status =
      XGrabKeyboard(g_Dpy, DefaultRootWindow(g_Dpy), False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (status == GrabSuccess) XUngrabKeyboard(g_Dpy, CurrentTime);
  XSync(g_Dpy, False);
  return status == GrabSuccess;
}

TEST(KeyboardHook, TheCaptureFieldsWindowGrabsTheKeyboardAndTheProcedureSeesEveryKey) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* field = new QLineEdit;
  layout->addWidget(field);
  window.resize(300, 60);
  window.move(100, 100);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kWaitMs));
  field->setFocus();
  ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == field; }));

  ZInputHook hook(kKeyboardHook);
  ASSERT_TRUE(hook.Start(&RecordAndSwallow));
  EXPECT_TRUE(hook.Start(&RecordAndSwallow));  // already installed
  EXPECT_FALSE(OtherClientCanGrabKeyboard());
  // The pointer elsewhere does not matter while the keyboard is grabbed.
  XTestFakeMotionEvent(g_Dpy, DefaultScreen(g_Dpy), 1500, 900, CurrentTime);
  Chord({XK_Control_R, XK_c});
  Chord({XK_Alt_L, XK_F4});
  const std::vector<HookEvent> expected{
      {WM_KEYDOWN, 0xA3, 0}, {WM_KEYDOWN, 0x43, 0}, {WM_KEYUP, 0x43, LLKHF_UP}, {WM_KEYUP, 0xA3, LLKHF_UP},
      // Alt is a system key while held; its own release is a plain key-up.
      {WM_SYSKEYDOWN, 0xA4, LLKHF_ALTDOWN}, {WM_SYSKEYDOWN, 0x73, LLKHF_ALTDOWN},
      {WM_SYSKEYUP, 0x73, LLKHF_UP | LLKHF_ALTDOWN}, {WM_KEYUP, 0xA4, LLKHF_UP}};
  ASSERT_TRUE(PumpUntil([&] { return g_HookEvents.size() >= expected.size(); }));
  EXPECT_EQ(g_HookEvents, expected);
  EXPECT_EQ(field->text(), "");  // swallowed
  EXPECT_TRUE(window.isVisible());

  EXPECT_EQ(hook.Stop(), 1);
  EXPECT_EQ(hook.Stop(), 0);
  EXPECT_TRUE(PumpUntil([] { return OtherClientCanGrabKeyboard(); }));
  XTestFakeMotionEvent(g_Dpy, DefaultScreen(g_Dpy), 200, 130, CurrentTime);
  Chord({XK_x});
  EXPECT_TRUE(PumpUntil([&] { return field->text() == "x"; }));
  EXPECT_EQ(g_HookEvents.size(), expected.size());
}

}  // namespace
}  // namespace penpanel

int main(int argc, char** argv) {
  return e2e::RunOnPrivateX(argc, argv, [](e2e::XSession& session, const std::filesystem::path& scratch) {
    penpanel::g_Session = &session;
    unsetenv("DBUS_SESSION_BUS_ADDRESS");  // the tray host is the XEmbed one, not a notifier service
    penpanel::g_Dpy = XOpenDisplay(session.Name().c_str());

    std::unique_ptr<testing_support::ChildProcess> trayer;
    if (access("/usr/bin/trayer", X_OK) == 0) {
      trayer = std::make_unique<testing_support::ChildProcess>(
          "/usr/bin/trayer",
          std::vector<std::string>{"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "28",
                                   "--transparent", "false", "--tint", "0xdddddd", "--SetDockType", "false"},
          std::vector<std::string>{}, scratch / "trayer.log");
      const Atom selection = XInternAtom(penpanel::g_Dpy, "_NET_SYSTEM_TRAY_S0", False);
      penpanel::g_TrayHost =
          testing_support::WaitUntil([&] { return XGetSelectionOwner(penpanel::g_Dpy, selection) != None; }, 20000);
    }

    int qtArgc = 1;
    char name[] = "penpanel_shell_x11_test";
    char* qtArgv[] = {name, nullptr};
    int rc = 0;
    {
      QApplication app(qtArgc, qtArgv);
      app.setQuitOnLastWindowClosed(false);
      rc = RUN_ALL_TESTS();
    }
    XCloseDisplay(penpanel::g_Dpy);
    return rc;
  });
}
