// The real penpanel on the real desktop backends (no simulated world): a
// private X server with and without a tray host, a private HOME and system
// root, the maker's tablet mocked by umockdev. Logging switched on from the
// user's state folder, the window without a tray, start at log-in over a
// system install's entry, the children it starts collected as they end, the
// application picker listing the programs with a window, and Qt's file dialog
// in the chosen language and the skin's colours.

#include <gtest/gtest.h>
// glib names a member "signals", which Qt defines as a macro: umockdev first.
#include <umockdev.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/local_mail.h"
#include "tests/e2e/mail_peer_process.h"
#include "tests/e2e/penpanel_world.h"
#include "tests/umockdev/mock_tablet.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::WaitUntil;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Children of `parent` that ended and were not collected.
std::vector<std::string> ZombiesOf(pid_t parent) {
  std::vector<std::string> zombies;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc", ec)) {
    const std::string pid = e.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = ReadText(e.path() / "stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 2));
    char state = 0;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent && state == 'Z') zombies.push_back(stat.substr(0, close + 1));
  }
  return zombies;
}

class PenpanelDesktop : public PenpanelWorld {
 protected:
  explicit PenpanelDesktop(bool trayHost) {
    m_RealDesktop = true;
    m_WithTrayHost = trayHost;
  }
  void SetUp() override {
    PenpanelWorld::SetUp();
    // Logging is switched on where an installed suite's user switches it on: not in the program folder.
    fs::remove(m_Programs.path() / "LogConfig.txt");
    fs::create_directories(m_UserHome / ".local/state/NORVI");
    std::ofstream(m_UserHome / ".local/state/NORVI/LogConfig.txt") << "on\n";
  }
  // Brings the main window up and waits until it is painted.
  std::optional<XWindowInfo> ShowMainWindow(pid_t pid) {
    if (!MainWindowOf(pid)) Chord({XK_Control_L, XK_Alt_L, XK_t});
    if (!WaitMainWindow(pid, true)) return std::nullopt;
    std::optional<XWindowInfo> w;
    WaitUntil([&] { return (w = MainWindowOf(pid)) && IsPainted(*w); }, kPanelLimitMs);
    return w;
  }
  // The title bar's close button: the last 40 px of the 28 px bar.
  void ClickClose(const XWindowInfo& w) { m_X->Click(w.x + w.width - 5 - 1 - 20, w.y + 5 + 1 + 14); }
};

class PenpanelNoTray : public PenpanelDesktop {
 protected:
  PenpanelNoTray() : PenpanelDesktop(false) {}
};

class PenpanelWithTray : public PenpanelDesktop {
 protected:
  PenpanelWithTray() : PenpanelDesktop(true) {}
};

// Without a tray an ordinary start leaves the window open and the close button
// minimises it instead of hiding it; both are logged, in the log the user's
// state folder switched on.
TEST_F(PenpanelNoTray, WindowStaysInReach) {
  MarkNotFirstStart();
  auto panel = StartPenpanel();
  ASSERT_TRUE(WaitPanelLog("tray icon offline.ico")) << Output();
  EXPECT_TRUE(WaitPanelLog("no system tray: the window stays open")) << PanelLog();
  // The start's own hide would be delivered at once: the window is still there afterwards.
  EXPECT_FALSE(WaitMainWindow(panel->pid(), false, 1500)) << "an ordinary start without a tray hides the window";
  const std::optional<XWindowInfo> w = ShowMainWindow(panel->pid());
  ASSERT_TRUE(w);
  EXPECT_TRUE(ShootMainWindow(panel->pid(), "penpanel_desktop_no_tray.png"));
  ClickClose(*w);
  EXPECT_TRUE(WaitPanelLog("no system tray: the window is minimised instead of hidden")) << PanelLog();
  EXPECT_TRUE(panel->Running());
  // Minimising maps the window again once its frame changed; no window manager here iconifies it.
  EXPECT_TRUE(WaitMainWindow(panel->pid(), true)) << "the close button hid the window";
  // The hot key toggles it: the minimised window comes back, the next press minimises it again.
  Chord({XK_Control_L, XK_Alt_L, XK_t});
  Chord({XK_Control_L, XK_Alt_L, XK_t});
  EXPECT_TRUE(WaitPanelLog("no system tray: the window is minimised instead of hidden", 2)) << PanelLog();
  ASSERT_TRUE(WaitUntil([] { return foundation::ZLocalMail::IsMailExist(kPenpanelMail); }, kPanelLimitMs));
  ASSERT_TRUE(foundation::ZLocalMail(1u << 20).SendMail(kPenpanelMail, R"({"cmd":760001})", 666) == "Success");
  EXPECT_EQ(panel->WaitExit(kPanelLimitMs), 0) << Output();
}

// A program folder without its resource pack: the start logs it and ends
// without a window.
TEST_F(PenpanelNoTray, WithoutItsResourcePackTheStartEnds) {
  MarkNotFirstStart();
  fs::remove(m_Programs.path() / "Res.rs");
  auto panel = StartPenpanel();
  EXPECT_EQ(panel->WaitExit(kPanelLimitMs), 0) << Output();
  EXPECT_TRUE(WaitPanelLog("资源初始化失败 找不到Res.rs")) << PanelLog();
}

// With a tray host the start ends in the tray and the close button hides the window.
TEST_F(PenpanelWithTray, WindowGoesToTheTray) {
  MarkNotFirstStart();
  auto panel = StartPenpanel();
  ASSERT_TRUE(WaitPanelLog("tray icon offline.ico")) << Output();
  ASSERT_TRUE(WaitMainWindow(panel->pid(), false)) << "an ordinary start ends in the tray";
  ASSERT_TRUE(TrayHostWindow());
  const std::optional<XWindowInfo> w = ShowMainWindow(panel->pid());
  ASSERT_TRUE(w);
  ClickClose(*w);
  EXPECT_TRUE(WaitMainWindow(panel->pid(), false)) << PanelLog();
  EXPECT_EQ(CountOf(PanelLog(), "no system tray"), 0) << PanelLog();
  ASSERT_TRUE(foundation::ZLocalMail(1u << 20).SendMail(kPenpanelMail, R"({"cmd":760001})", 666) == "Success");
  EXPECT_EQ(panel->WaitExit(kPanelLimitMs), 0) << Output();
}

// The real desktop with the maker's tablet, mocked by umockdev: Penhost finds
// and identifies it, so Penpanel shows its device pages.
class PenpanelTablet : public PenpanelDesktop, public ::testing::WithParamInterface<int> {
 protected:
  PenpanelTablet() : PenpanelDesktop(true) {}
  void SetUp() override {
    // The testbed announces itself to the preload (in_mock_environment asks for it).
    m_Tablet = std::make_unique<testing_support::MockTablet>();
    if (!umockdev_in_mock_environment()) GTEST_SKIP() << "not under umockdev's preload";
    m_Tablet->Plug(false);
    ASSERT_TRUE(m_Tablet->EmulateUsbStrings());
    ASSERT_TRUE(m_Tablet->EmulateFeatureReports());
    PenpanelDesktop::SetUp();
  }
  // Starts Penpanel with the skin and waits for the device list, shown and painted.
  std::unique_ptr<testing_support::ChildProcess> StartWithDevice(int skin) {
    // Chinese, so Qt's own texts show whether their translations were loaded.
    fs::create_directories(m_Home / "NORVI/data");
    std::ofstream(m_Home / "NORVI/data/Setting.json")
        << R"({"IsFirstInstall": false, "Language": "CN", "Skin": )" << skin << "}";
    auto panel = StartPenpanel();
    EXPECT_TRUE(WaitPanelLog("main window page 1")) << PanelLog() << m_Programs.DriverLog();
    return panel;
  }
  std::unique_ptr<testing_support::MockTablet> m_Tablet;
};

// Where the settings page's controls are in the main window, the content scrolled to its top or to its end.
constexpr int kGearX = 957, kGearY = 55;
constexpr int kPencheckLinkX = 336, kPencheckLinkY = 188;
constexpr int kStartUpSwitchX = 405, kStartUpSwitchY = 487;
// The device list's one card, the detail page's add-application button, the picker's first entry (its icon
// and text) with the pitch of its rows, and its link to the file dialog.
constexpr int kDeviceCardX = 183, kDeviceCardY = 250;
constexpr int kAddAppX = 903, kAddAppY = 55;
constexpr int kFirstAppIconX = 660, kFirstAppX = 718, kFirstAppY = 150;
constexpr int kAppRowPitch = 60;
constexpr int kBrowseX = 683, kBrowseY = 618;

// Whether the switch whose middle is at (x, y) of a window picture shows "on": its track in the brand's colour.
bool SwitchIsOn(const fs::path& png, int x, int y) {
  const QImage image(QString::fromStdString(png.string()));
  if (image.isNull()) return false;
  const QColor c = image.pixelColor(x, y);
  return c.blue() > c.red() + 80 && c.green() > c.red() + 80;
}

// A system install's start at log-in shows on; the user turns it off with a
// hidden entry of the user's own and on again, without rights and without
// touching the system's entry. The diagnosis tool started from the page is
// collected when it ends.
TEST_P(PenpanelTablet, SettingsPageStartAtLogInAndDiagnosisTool) {
  const int skin = GetParam();
  const std::string name = skin ? "dark" : "light";
  const fs::path systemEntry = m_SystemRoot / "etc/xdg/autostart/penpanel.desktop";
  fs::create_directories(systemEntry.parent_path());
  const std::string systemText =
      "[Desktop Entry]\nType=Application\nName=penpanel\nExec=" + m_Programs.Program("penpanel").string() + "\n";
  std::ofstream(systemEntry) << systemText;
  const fs::path userEntry = m_UserHome / ".config/autostart/penpanel.desktop";
  const fs::path pencheckArgs = m_Dir.path() / "pencheck.args";
  std::ofstream(m_Programs.Program("pencheck")) << "#!/bin/sh\necho \"[$*]\" >> " << pencheckArgs.string() << "\n";
  fs::permissions(m_Programs.Program("pencheck"), fs::perms::owner_all);

  auto panel = StartWithDevice(skin);
  std::optional<XWindowInfo> w = ShowMainWindow(panel->pid());
  ASSERT_TRUE(w);
  const std::string listShot = "penpanel_desktop_devices_" + name + ".png";
  ASSERT_TRUE(ShootMainWindow(panel->pid(), listShot));
  m_X->Click(w->x + kGearX, w->y + kGearY);
  const std::string topShot = "penpanel_desktop_settings_" + name + ".png";
  ASSERT_TRUE(ShootMainWindow(panel->pid(), topShot, listShot));

  m_X->Click(w->x + kPencheckLinkX, w->y + kPencheckLinkY);
  // The button's start: one empty argument (a silent repair run of the start-up may be there too).
  ASSERT_TRUE(WaitUntil([&] { return ("\n" + ReadText(pencheckArgs)).find("\n[]\n") != std::string::npos; },
                        kPanelLimitMs))
      << ReadText(pencheckArgs) << PanelLog();
  EXPECT_TRUE(WaitUntil([&] { return ZombiesOf(panel->pid()).empty(); }, 5000))
      << "left behind: " << ZombiesOf(panel->pid()).front();

  for (int i = 0; i < 30; ++i) m_X->Wheel(w->x + 500, w->y + 400, true);
  const std::string onShot = "penpanel_desktop_autostart_on_" + name + ".png";
  ASSERT_TRUE(ShootMainWindow(panel->pid(), onShot, topShot));
  EXPECT_TRUE(SwitchIsOn(ScreensDir() / onShot, kStartUpSwitchX, kStartUpSwitchY))
      << "the system install's entry starts Penpanel: the switch shows on";

  m_X->Click(w->x + kStartUpSwitchX, w->y + kStartUpSwitchY);
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(userEntry); }, kPanelLimitMs));
  EXPECT_NE(ReadText(userEntry).find("\nHidden=true\n"), std::string::npos) << ReadText(userEntry);
  EXPECT_EQ(ReadText(systemEntry), systemText);
  const std::string offShot = "penpanel_desktop_autostart_off_" + name + ".png";
  ASSERT_TRUE(ShootMainWindow(panel->pid(), offShot, onShot));
  EXPECT_FALSE(SwitchIsOn(ScreensDir() / offShot, kStartUpSwitchX, kStartUpSwitchY));

  m_X->Click(w->x + kStartUpSwitchX, w->y + kStartUpSwitchY);
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(userEntry); }, kPanelLimitMs)) << ReadText(userEntry);
  EXPECT_EQ(ReadText(systemEntry), systemText);

  ASSERT_TRUE(foundation::ZLocalMail(1u << 20).SendMail(kPenpanelMail, R"({"cmd":760001})", 666) == "Success");
  EXPECT_EQ(panel->WaitExit(kPanelLimitMs), 0) << Output();
}

// The application picker lists the programs with a window on the desktop (the
// window manager's client list, which this test keeps as one), each with the
// icon of its desktop entry, and not the user's processes without one; its
// file dialog speaks the chosen language in the skin's colours.
TEST_P(PenpanelTablet, AppPickerAndFileDialog) {
  const int skin = GetParam();
  const std::string name = skin ? "dark" : "light";
  const fs::path apps = m_Dir.path() / "apps";
  fs::create_directories(apps);
  fs::copy_file("/usr/bin/sleep", apps / "drawapp");
  testing_support::ChildProcess drawApp(apps / "drawapp", {"60"});
  testing_support::ChildProcess windowless("/usr/bin/sleep", {"60"});
  QImage icon(48, 48, QImage::Format_ARGB32);
  icon.fill(QColor(220, 40, 40));
  ASSERT_TRUE(icon.save(QString::fromStdString((apps / "drawapp.png").string())));
  fs::create_directories(m_Home / "applications");
  std::ofstream(m_Home / "applications/drawapp.desktop")
      << "[Desktop Entry]\nType=Application\nName=Draw\nExec=drawapp %F\nIcon=" << (apps / "drawapp.png").string()
      << "\n";
  const ::Window client = XCreateSimpleWindow(m_Dpy, DefaultRootWindow(m_Dpy), 0, 0, 100, 100, 0, 0, 0);
  const unsigned long pid = static_cast<unsigned long>(drawApp.pid());
  XChangeProperty(m_Dpy, client, XInternAtom(m_Dpy, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  XChangeProperty(m_Dpy, DefaultRootWindow(m_Dpy), XInternAtom(m_Dpy, "_NET_CLIENT_LIST", False), XA_WINDOW, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&client), 1);
  XSync(m_Dpy, False);

  auto panel = StartWithDevice(skin);
  EXPECT_TRUE(WaitPanelLog("Qt translations for CN: ")) << PanelLog();
  std::optional<XWindowInfo> w = ShowMainWindow(panel->pid());
  ASSERT_TRUE(w);
  const std::string listShot = "penpanel_desktop_devices_" + name + ".png";
  ASSERT_TRUE(ShootMainWindow(panel->pid(), listShot));
  m_X->Click(w->x + kDeviceCardX, w->y + kDeviceCardY);
  const std::string detailShot = "penpanel_desktop_detail_" + name + ".png";
  ASSERT_TRUE(ShootMainWindow(panel->pid(), detailShot, listShot));
  m_X->Click(w->x + kAddAppX, w->y + kAddAppY);
  const fs::path pickerShot = ScreensDir() / ("penpanel_desktop_app_picker_" + name + ".png");
  // One entry, the windowed program with its entry's red icon; nothing below it.
  QImage picker;
  EXPECT_TRUE(WaitUntil(
      [&] {
        picker = m_X->Screenshot(*w, pickerShot) ? QImage(QString::fromStdString(pickerShot.string())) : QImage();
        return !picker.isNull() && picker.pixelColor(kFirstAppIconX, kFirstAppY) == QColor(220, 40, 40);
      },
      kPanelLimitMs))
      << "the program with a window is listed with its desktop entry's icon";
  EXPECT_EQ(picker.pixelColor(kFirstAppIconX, kFirstAppY + kAppRowPitch), picker.pixelColor(kFirstAppIconX, 500))
      << "a second entry is listed";
  m_X->Click(w->x + kFirstAppX, w->y + kFirstAppY);
  const fs::path keys = m_Home / "NORVI/data/EKeySetting.dt";
  EXPECT_TRUE(WaitUntil([&] { return ReadText(keys).find((apps / "drawapp").string()) != std::string::npos; },
                        kPanelLimitMs))
      << ReadText(keys);
  EXPECT_EQ(ReadText(keys).find("/usr/bin/sleep"), std::string::npos);

  // "其他应用程序": Qt's file dialog.
  m_X->Click(w->x + kAddAppX, w->y + kAddAppY);
  ASSERT_TRUE(WaitUntil([&] { return IsPainted(*MainWindowOf(panel->pid())); }, kPanelLimitMs));
  std::optional<XWindowInfo> dialog;
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (!dialog) m_X->Click(w->x + kBrowseX, w->y + kBrowseY);
        for (const XWindowInfo& d : m_X->WindowsOf(panel->pid()))
          if (d.width < kMainWindowMinWidth && d.height > 200 && IsPainted(d)) dialog = d;
        return dialog.has_value();
      },
      kPanelLimitMs));
  // Without a window manager the main window (kept above others) covers it: raise it as a user's click would,
  // until its place shows something else.
  const fs::path covered = m_Dir.path() / "covered.png";
  ASSERT_TRUE(m_X->Screenshot(*dialog, covered));
  const QImage under(QString::fromStdString(covered.string()));
  const fs::path dialogShot = ScreensDir() / ("penpanel_desktop_file_dialog_" + name + ".png");
  ASSERT_TRUE(WaitUntil(
      [&] {
        m_X->Raise(*dialog);
        return m_X->Screenshot(*dialog, dialogShot) && QImage(QString::fromStdString(dialogShot.string())) != under;
      },
      kPanelLimitMs));
  const QImage shot(QString::fromStdString(dialogShot.string()));
  const int lightness = shot.pixelColor(4, shot.height() - 4).lightness();
  if (skin) EXPECT_LT(lightness, 80) << "the dark skin's dialog is dark";
  else EXPECT_GT(lightness, 180);
  m_X->Key(XK_Escape, dialog->x + dialog->width / 2, dialog->y + dialog->height / 2);
  EXPECT_TRUE(WaitUntil([&] { return m_X->WindowsOf(panel->pid()).size() == 1; }, kPanelLimitMs)) << [&] {
    std::string list;
    for (const XWindowInfo& d : m_X->WindowsOf(panel->pid()))
      list += std::to_string(d.id) + " " + d.title + " " + std::to_string(d.x) + "," + std::to_string(d.y) + " " +
              std::to_string(d.width) + "x" + std::to_string(d.height) + "\n";
    return list + " dialog " + std::to_string(dialog->id);
  }();

  ASSERT_TRUE(foundation::ZLocalMail(1u << 20).SendMail(kPenpanelMail, R"({"cmd":760001})", 666) == "Success");
  EXPECT_EQ(panel->WaitExit(kPanelLimitMs), 0) << Output();
  XDestroyWindow(m_Dpy, client);
}

INSTANTIATE_TEST_SUITE_P(Skins, PenpanelTablet, ::testing::Values(0, 1));

}  // namespace
}  // namespace e2e
