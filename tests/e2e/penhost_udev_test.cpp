// The real penhost with its real Linux device backend (no simulated world)
// on a tablet mocked by umockdev: penhost runs under umockdev's preload as a
// child of this test, which owns the testbed, so the tablet's udev tree,
// hidraw node and udev notices reach it as they would on a desktop.

#include <gtest/gtest.h>
// Xlib's macros (None, Bool, ...) must come after gtest.
#include <X11/Xlib.h>
#include <umockdev.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "foundation/local_mail.h"
#include "protocol/tablet_report.h"
#include "tests/e2e/injected_log.h"
#include "tests/e2e/mail_peer_process.h"
#include "tests/e2e/program_folder.h"
#include "tests/e2e/x_session.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/umockdev/mock_tablet.h"

// Last: Xlib's macros clash with the headers above.
#include <X11/keysym.h>

#include "tests/support/x_selection.h"

namespace e2e {
namespace {

using testing_support::ChildProcess;
using testing_support::WaitUntil;

// The HID data collection of the mocked tablet, as penhost names it.
constexpr const char* kFoundLine = "find a device,HIDPath=\\\\?\\hid#vid_256c&pid_006d&mi_00&col01#";

constexpr int kLimitMs = 20000;

void PointerOf(XDisplay* dpy, int& x, int& y) {
  ::Window root = 0, child = 0;
  int wx = 0, wy = 0;
  unsigned mask = 0;
  XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &x, &y, &wx, &wy, &mask);
}

class PenhostUdev : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!umockdev_in_mock_environment()) GTEST_SKIP() << "not under umockdev's preload";
    m_Peer = std::make_unique<MailPeerProcess>(kPenpanelMail, m_Dir.path() / "peer.out");
    ASSERT_TRUE(m_Peer->Started());
  }
  void TearDown() override {
    if (m_Penhost && m_Penhost->Running()) {
      m_Peer->Send(kPenhostMail, R"({"cmd":21})");
      m_Penhost->WaitExit(10000);
    }
  }
  void StartPenhost() {
    // No PENSUITE_SIM_DIR: the Linux backends.
    m_Penhost = std::make_unique<ChildProcess>(m_Programs.Program("penhost"),
                                               std::vector<std::string>{R"({"Brand":"NORVI"})"});
    ASSERT_TRUE(WaitUntil([] { return foundation::ZLocalMail::IsMailExist(kPenhostMail); }, kPenhostStartLimitMs));
  }
  static int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
  }
  bool WaitForLog(const std::string& text) {
    return WaitUntil([&] { return m_Programs.DriverLog().find(text) != std::string::npos; }, kLimitMs);
  }

  // $DISPLAY for penhost, put back afterwards.
  class ScopedDisplay {
   public:
    explicit ScopedDisplay(const std::string& name) {
      if (const char* old = std::getenv("DISPLAY")) m_Old = old;
      setenv("DISPLAY", name.c_str(), 1);
    }
    ~ScopedDisplay() {
      if (m_Old) setenv("DISPLAY", m_Old->c_str(), 1);
      else unsetenv("DISPLAY");
    }

   private:
    std::optional<std::string> m_Old;
  };

  testing_support::MockTablet m_Tablet;
  testing_support::ScopedRuntimeDir m_Runtime;
  testing_support::TempDir m_Dir;
  ProgramFolder m_Programs{{"penhost"}};
  std::unique_ptr<MailPeerProcess> m_Peer;
  std::unique_ptr<ChildProcess> m_Penhost;
  std::unique_ptr<ScopedDisplay> m_Display;  // outlives penhost's stop in TearDown
};

TEST_F(PenhostUdev, FindsAPluggedTablet) {
  m_Tablet.Plug(false);
  StartPenhost();
  EXPECT_TRUE(WaitForLog(kFoundLine)) << m_Programs.DriverLog();
  EXPECT_TRUE(WaitForLog("keyboard and mouse output: ")) << "the output choice is logged";
}

// The tablet answers its strings and feature reports: penhost identifies the
// model and reads its pen reports from the hidraw node. Without uinput (not
// on the build machines) the pen drives the mouse through XTest, here on a
// private X server, so its pointer shows where the pen is.
TEST_F(PenhostUdev, IdentifiesTheTabletAndItsPenMovesTheXPointer) {
  XSession x(m_Dir.path() / "xvfb.log");
  ASSERT_TRUE(x.Ready());
  m_Display = std::make_unique<ScopedDisplay>(x.Name());
  m_Tablet.Plug(false);
  ASSERT_TRUE(m_Tablet.EmulateUsbStrings());
  ASSERT_TRUE(m_Tablet.EmulateFeatureReports());
  std::ofstream(m_Dir.path() / "EKeySetting.dt") << R"({"NORVI_DEV02": {"TabFuncOpts": 1}})";
  StartPenhost();
  ASSERT_TRUE(m_Peer->Send(kPenhostMail, KeyConfigCommand(m_Dir.path() / "EKeySetting.dt", kPenpanelMail)));
  ASSERT_TRUE(WaitForLog("\"strRDCode\" : \"DEV02\"")) << m_Programs.DriverLog();
  ASSERT_TRUE(WaitForLog("检测到设备接入:NORVI_DEV02")) << m_Programs.DriverLog();

  XDisplay* dpy = XOpenDisplay(x.Name().c_str());
  ASSERT_TRUE(dpy);
  // Hovering in the middle of the 40000 x 25000 tablet: the middle of the 1920 x 1080 screen.
  namespace report = protocol::report;
  uint8_t hover[report::kUsbReportSize] = {report::kReportId, report::kKindPen};
  hover[report::kPenXLow] = 20000 & 0xFF;
  hover[report::kPenXLow + 1] = (20000 >> 8) & 0xFF;
  hover[report::kPenYLow] = 12500 & 0xFF;
  hover[report::kPenYLow + 1] = (12500 >> 8) & 0xFF;
  int px = -1, py = -1;
  const bool centred = WaitUntil(
      [&] {
        m_Tablet.SendReport(hover, sizeof hover);  // the tablet may still be opening
        PointerOf(dpy, px, py);
        return std::abs(px - 960) <= 2 && std::abs(py - 540) <= 2;
      },
      kLimitMs);
  XCloseDisplay(dpy);
  EXPECT_TRUE(centred) << "pointer at " << px << "," << py << "\n" << m_Programs.DriverLog();
}

// The paste-text key on the real desktop: penhost puts the key's text on the X
// clipboard and types Ctrl+V through XTest into the focused window, which then
// pastes as an application does: it asks the clipboard's owner for the text.
TEST_F(PenhostUdev, PasteTextKeyFillsTheXClipboardAndTypesCtrlV) {
  XSession x(m_Dir.path() / "xvfb.log");
  ASSERT_TRUE(x.Ready());
  m_Display = std::make_unique<ScopedDisplay>(x.Name());
  XDisplay* dpy = XOpenDisplay(x.Name().c_str());
  ASSERT_TRUE(dpy);
  const ::Window app = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1920, 1080, 0, 0, 0);
  XSelectInput(dpy, app, KeyPressMask | StructureNotifyMask);
  XMapWindow(dpy, app);
  XEvent ev;
  XWindowEvent(dpy, app, StructureNotifyMask, &ev);  // mapped: it can take the focus
  XSetInputFocus(dpy, app, RevertToPointerRoot, CurrentTime);
  XSync(dpy, False);

  const std::string text = "粘贴 paste ✓";
  m_Tablet.Plug(false);
  ASSERT_TRUE(m_Tablet.EmulateUsbStrings());
  ASSERT_TRUE(m_Tablet.EmulateFeatureReports());
  std::ofstream(m_Dir.path() / "EKeySetting.dt")
      << R"({"NORVI_DEV02": {"TabFuncOpts": 1, "KeyCfgGroupNum": 0, "KeyGroup": {"0": {"HKeys": {"key0":)"
      << R"( {"EKFunc": 1024, "Text": ")" << text << R"("}}}}}})";
  StartPenhost();
  ASSERT_TRUE(m_Peer->Send(kPenhostMail, KeyConfigCommand(m_Dir.path() / "EKeySetting.dt", kPenpanelMail)));
  ASSERT_TRUE(WaitForLog("检测到设备接入:NORVI_DEV02")) << m_Programs.DriverLog();

  // Express key 1 down and up, until its Ctrl+V arrives (the tablet may still be opening).
  namespace report = protocol::report;
  uint8_t down[report::kUsbReportSize] = {report::kReportId, report::kKindExpressKeys2};
  down[report::kKeyMask] = 0x1;
  const uint8_t up[report::kUsbReportSize] = {report::kReportId, report::kKindExpressKeys2};
  bool pasted = false;
  const bool typed = WaitUntil(
      [&] {
        m_Tablet.SendReport(down, sizeof down);
        m_Tablet.SendReport(up, sizeof up);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < end) {
          while (XCheckTypedWindowEvent(dpy, app, KeyPress, &ev)) {
            if (XLookupKeysym(&ev.xkey, 0) == XK_v && (ev.xkey.state & ControlMask)) pasted = true;
          }
          if (pasted) return true;
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
      },
      kLimitMs);
  ASSERT_TRUE(typed) << m_Programs.DriverLog();

  const auto answer = testing_support::AskSelection(dpy, app, "CLIPBOARD", "UTF8_STRING");
  ASSERT_TRUE(answer) << "the clipboard's owner did not answer";
  EXPECT_FALSE(answer->refused);
  EXPECT_EQ(answer->type, "UTF8_STRING");
  EXPECT_EQ(answer->bytes, text);
  EXPECT_EQ(m_Programs.DriverLog().find("the clipboard did not take the text"), std::string::npos);
  XCloseDisplay(dpy);
}

// A node that cannot be opened is logged once with the reason, however often
// the scans try it. (A denied open, EACCES, adds the udev rule to install;
// the tests run as root, which no file mode denies.)
TEST_F(PenhostUdev, AFailedOpenIsLoggedOnceWithItsReason) {
  m_Tablet.Plug(false);
  std::filesystem::remove(std::filesystem::path(m_Tablet.RootDir()) / "dev" / "hidraw3");
  StartPenhost();
  const std::string line = "device open failed: open /dev/hidraw3: No such file or directory (2)";
  ASSERT_TRUE(WaitForLog(line)) << m_Programs.DriverLog();
  const std::string scan = "OnScanHID Start";
  ASSERT_TRUE(WaitUntil([&] { return CountOf(m_Programs.DriverLog(), scan) >= 3; }, kLimitMs));
  EXPECT_EQ(CountOf(m_Programs.DriverLog(), line), 1);
}

TEST_F(PenhostUdev, FindsATabletPluggedInLater) {
  StartPenhost();
  m_Tablet.Plug(true);
  EXPECT_TRUE(WaitForLog(kFoundLine)) << m_Programs.DriverLog();
}

}  // namespace
}  // namespace e2e
