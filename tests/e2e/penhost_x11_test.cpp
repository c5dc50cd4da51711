// The real penhost with tablet-sim, its keyboard and mouse sent through XTest
// to a real X server: a private Xvfb, so tests that move the shared display's
// pointer or type into it cannot disturb this one. The test itself is the X
// client: a window over the whole screen with the input focus records the
// pointer buttons, motion and keys that reach it. Devices, displays and the
// digitizer and pointer injection stay simulated (turned off, so the pen takes
// the absolute-mouse back-end).

#include <gtest/gtest.h>
// Xlib's macros (None, Bool, ...) must come after gtest.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/injected_log.h"
#include "tests/e2e/penhost_world.h"

namespace e2e {
namespace {

using testing_support::ChildProcess;
using testing_support::WaitUntil;

constexpr int kLimitMs = kFoundLimitMs;
// The simulated desktop (WriteSimDesktop) is one screen of this size.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kTolerancePx = 2;

// Express key 0 of the simulated model types Ctrl+A.
constexpr const char* kEKeySetting = R"({"NORVI_DEV07": {"TabFuncOpts": 1, "KeyCfgGroupNum": 0,
  "KeyGroup": {"0": {"HKeys": {"key0": {"EKFunc": 1, "CombKeyMask": 1, "Keys": [65]}}}}}})";

std::optional<std::filesystem::path> FindXvfb() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / "Xvfb";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

// A private X server on a display number it picks itself (-displayfd): it
// writes the number once it accepts connections.
class PrivateXServer {
 public:
  explicit PrivateXServer(const std::filesystem::path& logFile) {
    const auto xvfb = FindXvfb();
    if (!xvfb) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);  // only the write end goes to the server
    const std::string size =
        std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
    m_Server = std::make_unique<ChildProcess>(
        *xvfb, std::vector<std::string>{"-displayfd", std::to_string(fds[1]), "-screen", "0", size, "-nolisten", "tcp"},
        std::vector<std::string>{}, logFile);
    close(fds[1]);
    m_Name = ReadDisplayNumber(fds[0]);
    close(fds[0]);
  }
  ~PrivateXServer() {
    if (!m_Server) return;
    m_Server->Kill(SIGTERM);  // lets it remove its lock file and socket
    m_Server->WaitExit(5000);
  }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  bool Installed() const { return m_Server != nullptr; }
  // ":N" once the server is ready; empty when it did not come up.
  const std::string& Name() const { return m_Name; }

 private:
  static std::string ReadDisplayNumber(int fd) {
    std::string text;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimitMs);
    while (text.find('\n') == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
      pollfd p{fd, POLLIN, 0};
      if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return {};
      char buf[32];
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) return {};  // the server ended before it was ready
      text.append(buf, static_cast<size_t>(n));
    }
    return ":" + text.substr(0, text.find('\n'));
  }

  std::unique_ptr<ChildProcess> m_Server;
  std::string m_Name;
};

// One input event that reached the window, reduced to what the test checks.
struct SeenEvent {
  int type;
  unsigned detail;  // button number, or the key's symbol
  unsigned state;
  int x, y;         // root coordinates
};

class PenhostX11Test : public PenhostWorld {
 protected:
  void SetUp() override {
    m_X = std::make_unique<PrivateXServer>(m_Dir.path() / "xvfb.log");
    if (!m_X->Installed()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_FALSE(m_X->Name().empty()) << "the private Xvfb did not start";
    // Penhost and its helpers inherit the private display.
    if (const char* old = std::getenv("DISPLAY")) m_OldDisplay = old;
    setenv("DISPLAY", m_X->Name().c_str(), 1);
    m_Dpy = XOpenDisplay(m_X->Name().c_str());
    ASSERT_NE(m_Dpy, nullptr);
    ASSERT_EQ(DisplayWidth(m_Dpy, DefaultScreen(m_Dpy)), kScreenWidth);
    ASSERT_EQ(DisplayHeight(m_Dpy, DefaultScreen(m_Dpy)), kScreenHeight);
    MakeFocusedWindow();

    PenhostWorld::SetUp();
    std::ofstream(m_Dir.path() / "EKeySetting.dt") << kEKeySetting;
    std::ofstream(m_SimDir / "inject.json") << R"({"pointer": false, "digitizer": false, "keyboardMouse": "x11"})";
  }

  void TearDown() override {
    PenhostWorld::TearDown();
    if (m_Dpy) XCloseDisplay(m_Dpy);
    m_X.reset();
    if (m_OldDisplay) {
      setenv("DISPLAY", m_OldDisplay->c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
  }

  // A window over the whole screen with the keyboard focus; there is no
  // window manager, so mapping and focusing it is the client's own doing.
  void MakeFocusedWindow() {
    m_Window = XCreateSimpleWindow(m_Dpy, DefaultRootWindow(m_Dpy), 0, 0, kScreenWidth, kScreenHeight, 0, 0, 0);
    XSelectInput(m_Dpy, m_Window,
                 KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                     StructureNotifyMask);
    XMapWindow(m_Dpy, m_Window);
    bool mapped = false;
    ASSERT_TRUE(WaitUntil([&] {
      Pump(&mapped);
      return mapped;
    }));
    XSetInputFocus(m_Dpy, m_Window, RevertToPointerRoot, CurrentTime);
    XSync(m_Dpy, False);
  }

  // Takes every event the server has for us without blocking.
  void Pump(bool* mapped = nullptr) {
    while (XPending(m_Dpy) > 0) {
      XEvent ev;
      XNextEvent(m_Dpy, &ev);
      switch (ev.type) {
        case MapNotify:
          if (mapped) *mapped = true;
          break;
        case ButtonPress:
        case ButtonRelease:
          m_Seen.push_back({ev.type, ev.xbutton.button, ev.xbutton.state, ev.xbutton.x_root, ev.xbutton.y_root});
          break;
        case MotionNotify:
          m_Seen.push_back({ev.type, 0, ev.xmotion.state, ev.xmotion.x_root, ev.xmotion.y_root});
          break;
        case KeyPress:
        case KeyRelease:
          m_Seen.push_back({ev.type, static_cast<unsigned>(XLookupKeysym(&ev.xkey, 0)), ev.xkey.state,
                            ev.xkey.x_root, ev.xkey.y_root});
          break;
        default:
          break;
      }
    }
  }

  // Waits until an event of `type` (and `detail`, when given) reached the window.
  std::optional<SeenEvent> WaitForEvent(int type, std::optional<unsigned> detail = std::nullopt) {
    std::optional<SeenEvent> found;
    WaitUntil(
        [&] {
          Pump();
          for (const SeenEvent& e : m_Seen) {
            if (e.type == type && (!detail || e.detail == *detail)) found = e;
          }
          return found.has_value();
        },
        kLimitMs);
    return found;
  }

  // Where the real X pointer is, in root coordinates.
  std::pair<int, int> Pointer() {
    Window root, child;
    int rx = -1, ry = -1, wx, wy;
    unsigned mask;
    XQueryPointer(m_Dpy, DefaultRootWindow(m_Dpy), &root, &child, &rx, &ry, &wx, &wy, &mask);
    return {rx, ry};
  }
  bool PointerNear(int x, int y) {
    const auto [px, py] = Pointer();
    return std::abs(px - x) <= kTolerancePx && std::abs(py - y) <= kTolerancePx;
  }

  // Starts penhost with a tablet plugged in and the key configuration sent.
  void StartWithTablet() {
    ASSERT_TRUE(m_Sim->Command("plug t1 NORVI_DEV07"));
    StartPenhost();
    SendToPenhost(KeyConfigCommand(m_Dir.path() / "EKeySetting.dt", kPenpanelMail));
    ASSERT_TRUE(WaitForLog("检测到设备接入:NORVI_DEV07")) << m_Programs.DriverLog();
  }

  // Hovers the pen over the tablet's centre until the real pointer is at the
  // screen's centre (the tablet may still be opening). The pointer starts in
  // a corner so the move is the pen's.
  bool HoverToCentre() {
    XWarpPointer(m_Dpy, 0, DefaultRootWindow(m_Dpy), 0, 0, 0, 0, 5, 5);
    XSync(m_Dpy, False);
    return WaitUntil(
        [&] {
          if (PointerNear(kScreenWidth / 2, kScreenHeight / 2)) return true;
          m_Sim->Send("pen t1 x=20000 y=12500 p=0");
          return false;
        },
        kLimitMs);
  }

  std::unique_ptr<PrivateXServer> m_X;
  std::optional<std::string> m_OldDisplay;
  Display* m_Dpy = nullptr;
  Window m_Window = 0;
  std::vector<SeenEvent> m_Seen;
};

TEST_F(PenhostX11Test, PenMovesTheRealPointerAndTheTipClicks) {
  StartWithTablet();
  ASSERT_TRUE(HoverToCentre()) << Pointer().first << "," << Pointer().second << "\n" << m_Programs.DriverLog();

  ASSERT_TRUE(m_Sim->Command("pen t1 x=20000 y=12500 p=3000"));
  const auto press = WaitForEvent(ButtonPress, 1u);
  ASSERT_TRUE(press) << m_Programs.DriverLog();
  EXPECT_NEAR(press->x, kScreenWidth / 2, kTolerancePx);
  EXPECT_NEAR(press->y, kScreenHeight / 2, kTolerancePx);
  ASSERT_TRUE(m_Sim->Command("pen t1 x=20000 y=12500 p=0"));
  ASSERT_TRUE(WaitForEvent(ButtonRelease, 1u));

  // A stroke drags the pointer across the window and ends hovering at
  // 30000 x 20000 of 40000 x 25000: three quarters across, four fifths down.
  m_Seen.clear();
  ASSERT_TRUE(m_Sim->Command("stroke t1 1000 1000 30000 20000 n=100"));
  ASSERT_TRUE(m_Sim->WaitFor(R"("event":"sent")"));
  EXPECT_TRUE(WaitUntil([&] { return PointerNear(1440, 864); }, kLimitMs))
      << Pointer().first << "," << Pointer().second;
  Pump();
  int dragged = 0;
  for (const SeenEvent& e : m_Seen) {
    if (e.type == MotionNotify && (e.state & Button1Mask)) ++dragged;
  }
  EXPECT_GE(dragged, 90);
  ASSERT_TRUE(WaitForEvent(ButtonRelease, 1u));  // the stroke lifts before it leaves
}

TEST_F(PenhostX11Test, ExpressKeyShortcutReachesTheFocusedWindow) {
  StartWithTablet();
  ASSERT_TRUE(HoverToCentre()) << m_Programs.DriverLog();  // the tablet reads reports
  m_Seen.clear();
  ASSERT_TRUE(m_Sim->Command("keys t1 0x1"));
  ASSERT_TRUE(m_Sim->Command("keys t1 0x0"));
  ASSERT_TRUE(WaitForEvent(KeyRelease, XK_Control_L)) << m_Programs.DriverLog();

  std::vector<SeenEvent> keys;
  for (const SeenEvent& e : m_Seen) {
    if (e.type == KeyPress || e.type == KeyRelease) keys.push_back(e);
  }
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].type, KeyPress);
  EXPECT_EQ(keys[0].detail, XK_Control_L);
  EXPECT_EQ(keys[1].type, KeyPress);
  EXPECT_EQ(keys[1].detail, XK_a);
  EXPECT_TRUE(keys[1].state & ControlMask);
  EXPECT_EQ(keys[2].type, KeyRelease);
  EXPECT_EQ(keys[2].detail, XK_a);
  EXPECT_TRUE(keys[2].state & ControlMask);
  EXPECT_EQ(keys[3].type, KeyRelease);
  EXPECT_EQ(keys[3].detail, XK_Control_L);
}

}  // namespace
}  // namespace e2e
