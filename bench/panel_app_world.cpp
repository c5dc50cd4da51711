/*
 * Runs real programs on a private X server and watches them from outside. The constructor puts the
 * shared settings into this process's environment, where the programs started later find them, so
 * it comes before every start. Windows are looked up by process id through the X session, while
 * pixel reads and fake input use a display connection of its own, which is there only when Ready()
 * is true.
 */
#include "bench/panel_app_world.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "foundation/local_mail.h"

namespace bench {
namespace fs = std::filesystem;
using testing_support::WaitUntil;

PanelAppWorld::PanelAppWorld() {
  // A folder already set in the environment wins over the build's.
  if (!std::getenv("PENSUITE_BIN_DIR")) setenv("PENSUITE_BIN_DIR", BENCH_BIN_DIR, 1);
  m_Programs = std::make_unique<e2e::ProgramFolder>(std::vector<std::string>{"penpanel", "penhost"}, false);
  m_X = std::make_unique<e2e::XSession>(m_Dir.path() / "xvfb.log");
  e2e::WriteSimDesktop(m_Dir.path() / "sim");
  setenv("PENSUITE_SIM_DIR", (m_Dir.path() / "sim").c_str(), 1);
  setenv("DISPLAY", m_X->Name().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  // Stays null when the server did not come up, and Ready() is then false.
  if (m_X->Ready()) m_Dpy = XOpenDisplay(m_X->Name().c_str());
  m_Tablets = std::make_unique<testing_support::TabletSimProcess>(m_Dir.path() / "sim");
}

// Members are destroyed after this body, so the server held by m_X still runs while the connection
// to it is closed.
PanelAppWorld::~PanelAppWorld() {
  m_Tablets.reset();
  if (m_Dpy) XCloseDisplay(m_Dpy);
}

// Counting m_Run up gives each start a fresh folder (home1, home2 and so on), so no settings carry
// over from an earlier run.
std::unique_ptr<testing_support::ChildProcess> PanelAppWorld::StartPanel(bool firstStart) {
  const fs::path home = m_Dir.path() / ("home" + std::to_string(++m_Run));
  fs::create_directories(home / "NORVI" / "data");
  if (!firstStart) std::ofstream(home / "NORVI" / "data" / "Setting.json") << R"({"IsFirstInstall": false, "Skin": 0})";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  return std::make_unique<testing_support::ChildProcess>(m_Programs->Program("penpanel"), std::vector<std::string>{});
}

std::unique_ptr<testing_support::ChildProcess> PanelAppWorld::StartFloor(const std::vector<std::string>& args) {
  return std::make_unique<testing_support::ChildProcess>(QT_FLOOR, args);
}

void PanelAppWorld::ToggleMainWindow() {
  testing_support::ChildProcess(m_Programs->Program("penpanel"), {}).WaitExit(kLimitMs);
}

// Sending is retried until it reports Success or kLimitMs has passed; the wait for the exit then
// has a limit of its own, so a call can take about 40 seconds.
void PanelAppWorld::Close(testing_support::ChildProcess& panel) {
  foundation::ZLocalMail mail(1u << 20);
  WaitUntil([&] { return mail.SendMail("NORVI_CfgAppMail", R"({"cmd":760001})", 666) == "Success"; }, kLimitMs);
  panel.WaitExit(kLimitMs);
}

std::optional<e2e::XWindowInfo> PanelAppWorld::WindowOf(pid_t pid, int minWidth) {
  for (const e2e::XWindowInfo& w : m_X->WindowsOf(pid))
    if (w.width >= minWidth) return w;
  return std::nullopt;
}

// Reads one pixel of the root window at the middle of the process's window: at x 100 and width 990
// that is column 595. Black counts as not painted yet, so a window with a black middle is never
// reported as painted.
bool PanelAppWorld::Painted(pid_t pid, int minWidth) {
  for (const e2e::XWindowInfo& w : m_X->WindowsOf(pid)) {
    if (w.width < minWidth) continue;
    XImage* img = XGetImage(m_Dpy, DefaultRootWindow(m_Dpy), w.x + w.width / 2, w.y + w.height / 2, 1, 1, AllPlanes,
                            ZPixmap);
    if (!img) continue;
    const unsigned long pixel = XGetPixel(img, 0, 0);
    XDestroyImage(img);
    if ((pixel & 0xFFFFFF) != 0) return true;
  }
  return false;
}

bool PanelAppWorld::Shoot(pid_t pid, int minWidth, const std::string& pngName) {
  const std::optional<e2e::XWindowInfo> w = WindowOf(pid, minWidth);
  return w && m_X->Screenshot(*w, e2e::ScreensDir() / pngName);
}

void PanelAppWorld::Click(int x, int y) {
  XTestFakeMotionEvent(m_Dpy, -1, x, y, 0);
  XTestFakeButtonEvent(m_Dpy, 1, True, 0);
  XTestFakeButtonEvent(m_Dpy, 1, False, 0);
  // Xlib buffers requests; this sends them and waits until the server has processed them.
  XSync(m_Dpy, False);
}

void PanelAppWorld::Chord(const std::vector<unsigned long>& keysyms) {
  for (unsigned long k : keysyms) XTestFakeKeyEvent(m_Dpy, XKeysymToKeycode(m_Dpy, k), True, 0);
  for (auto it = keysyms.rbegin(); it != keysyms.rend(); ++it)
    XTestFakeKeyEvent(m_Dpy, XKeysymToKeycode(m_Dpy, *it), False, 0);
  XSync(m_Dpy, False);
}

// The ratio is value / floor, so 300 beside 200 prints 1.50; a floor of zero prints 0.00 instead
// of dividing.
void PrintBesideFloor(const char* what, double value, double floor, const char* unit) {
  std::printf("%-52s %10.1f %s   floor %10.1f %s   ratio %.2f\n", what, value, unit, floor, unit,
              floor > 0 ? value / floor : 0.0);
  std::fflush(stdout);
}

}  // namespace bench
