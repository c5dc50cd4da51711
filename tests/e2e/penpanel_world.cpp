/*
 * Builds a private desktop around each test and lets it act on and watch the programs there. SetUp
 * brings up the X server first, since Env() needs its display name, then puts Env() into the test
 * process's own environment, which started programs inherit. Input goes in through one X
 * connection, m_Dpy; results come back by polling windows, screenshots and log files up to a time
 * limit. TearDown ends leftover Penhosts and puts back the entries saved in m_SavedEnv.
 */
#include "tests/e2e/penpanel_world.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <QImage>
#include <QString>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include "platform/system/process.h"
#include "platform/system/process_list.h"

namespace e2e {
namespace fs = std::filesystem;
using testing_support::WaitUntil;

void PenpanelWorld::SetUp() {
  if (!m_RealDesktop) WriteSimDesktop(m_SimDir);
  fs::create_directories(m_Home);
  fs::create_directories(m_UserHome);
  m_X = std::make_unique<XSession>(m_Dir.path() / "xvfb.log");
  ASSERT_TRUE(m_X->Ready());
  m_Dpy = XOpenDisplay(m_X->Name().c_str());
  ASSERT_TRUE(m_Dpy);
  // A started child inherits these; an inherited entry would win over an added one.
  for (const std::string& entry : Env()) {
    // Splits at the first '=', so a value may hold more of them: "DISPLAY=:5" gives eq 7, name
    // DISPLAY and value ":5".
    const size_t eq = entry.find('=');
    const std::string name = entry.substr(0, eq);
    // A variable set to nothing is saved as an empty string and an unset one as nullopt, so
    // TearDown knows whether to set or remove it.
    if (const char* old = std::getenv(name.c_str())) m_SavedEnv.emplace_back(name, old);
    else m_SavedEnv.emplace_back(name, std::nullopt);
    setenv(name.c_str(), entry.substr(eq + 1).c_str(), 1);
  }
  // The real desktop's folders come from HOME and the defaults: nothing inherited may point elsewhere.
  if (m_RealDesktop) {
    for (const char* name : {"PENSUITE_SIM_DIR", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS"}) {
      if (const char* old = std::getenv(name)) m_SavedEnv.emplace_back(name, old);
      unsetenv(name);
    }
  }
  // The tray host of the desktop: an XEmbed one, so the icon must not go to a notifier service instead.
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  if (m_WithTrayHost && access("/usr/bin/trayer", X_OK) == 0) {
    m_TrayHost = std::make_unique<testing_support::ChildProcess>(
        "/usr/bin/trayer",
        std::vector<std::string>{"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "28",
                                 "--transparent", "false", "--tint", "0xdddddd", "--SetDockType", "false"},
        std::vector<std::string>{}, m_Dir.path() / "trayer.log");
    const Atom selection = XInternAtom(m_Dpy, "_NET_SYSTEM_TRAY_S0", False);
    // Whoever owns this selection is the tray of screen 0. Waiting here means a program the test
    // starts next finds a tray for its icon.
    ASSERT_TRUE(WaitUntil([&] { return XGetSelectionOwner(m_Dpy, selection) != None; }, kPanelLimitMs));
  }
  if (m_RealDesktop) return;
  m_Sim = std::make_unique<testing_support::TabletSimProcess>(m_SimDir);
  ASSERT_TRUE(m_Sim->Started());
}

void PenpanelWorld::TearDown() {
  for (uint32_t pid : PenhostPids()) platform::KillProcess(pid);
  m_TrayHost.reset();
  // gtest runs TearDown even after a failed assertion in SetUp, so the connection may be null. m_X
  // still lives here, as it goes with the fixture.
  if (m_Dpy) XCloseDisplay(m_Dpy);
  m_Dpy = nullptr;
  for (const auto& [name, value] : m_SavedEnv) {
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }
}

std::vector<std::string> PenpanelWorld::Env() const {
  if (m_RealDesktop)
    return {"HOME=" + m_UserHome.string(),
            "XDG_DATA_HOME=" + m_Home.string(),
            "XDG_CONFIG_HOME=" + (m_UserHome / ".config").string(),
            "XDG_STATE_HOME=" + (m_UserHome / ".local/state").string(),
            "PENSUITE_SYSTEM_ROOT=" + m_SystemRoot.string(),
            "DISPLAY=" + m_X->Name(),
            "QT_QPA_PLATFORM=xcb"};
  return {"PENSUITE_SIM_DIR=" + m_SimDir.string(), "XDG_DATA_HOME=" + m_Home.string(), "DISPLAY=" + m_X->Name(),
          "QT_QPA_PLATFORM=xcb"};
}

void PenpanelWorld::MarkNotFirstStart(int skin) {
  fs::create_directories(m_Home / "NORVI" / "data");
  std::ofstream(m_Home / "NORVI" / "data" / "Setting.json")
      << R"({"IsFirstInstall": false, "Skin": )" << skin << "}";
}

bool PenpanelWorld::IsPainted(const XWindowInfo& w) {
  const fs::path png = m_Dir.path() / "probe.png";
  if (!m_X->Screenshot(w, png)) return false;
  const QImage image(QString::fromStdString(png.string()));
  // The mask drops the alpha byte: opaque black 0xFF000000 becomes 0 and counts as not painted,
  // while 0xFF202020 gives 0x202020 and does.
  return !image.isNull() && (image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF) != 0;
}

bool PenpanelWorld::ShootMainWindow(pid_t pid, const std::string& pngName, const std::string& unlikePng) {
  const fs::path png = ScreensDir() / pngName;
  const QImage unlike =
      unlikePng.empty() ? QImage() : QImage(QString::fromStdString((ScreensDir() / unlikePng).string()));
  // Mapped comes before painted: the frame's middle is never black once painted. A page slides in: the
  // picture counts once two shots a little apart agree.
  constexpr auto kSettle = std::chrono::milliseconds(60);
  QImage last;
  return WaitUntil(
      [&] {
        const std::optional<XWindowInfo> w = MainWindowOf(pid);
        if (!w || !m_X->Screenshot(*w, png)) return false;
        const QImage image(QString::fromStdString(png.string()));
        // QImage compares unequal across pixel formats, so the new shot is converted to the old
        // one's format; otherwise equal pictures could pass as different.
        const bool painted = !image.isNull() && (image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF) != 0 &&
                             (unlike.isNull() || image.convertToFormat(unlike.format()) != unlike);
        const bool settled = painted && image == last;
        // An unpainted shot clears the last one, so the two that agree are neighbours. The first
        // painted shot meets a null image and can't settle, so success takes at least two.
        last = painted ? image : QImage();
        if (painted && !settled) std::this_thread::sleep_for(kSettle);
        return settled;
      },
      kPanelLimitMs);
}

std::unique_ptr<testing_support::ChildProcess> PenpanelWorld::StartPenpanel(const std::string& outName) {
  return std::make_unique<testing_support::ChildProcess>(m_Programs.Program("penpanel"), std::vector<std::string>{},
                                                         std::vector<std::string>{}, m_Dir.path() / outName);
}

void PenpanelWorld::Chord(const std::vector<unsigned long>& keysyms) {
  // Order matters for modifiers: {Control, P} sends Control down, P down, P up, Control up.
  for (unsigned long k : keysyms) XTestFakeKeyEvent(m_Dpy, XKeysymToKeycode(m_Dpy, k), True, 0);
  for (auto it = keysyms.rbegin(); it != keysyms.rend(); ++it)
    XTestFakeKeyEvent(m_Dpy, XKeysymToKeycode(m_Dpy, *it), False, 0);
  // XSync returns once the server has handled the queued events; without it they could stay in
  // Xlib's buffer.
  XSync(m_Dpy, False);
}

void PenpanelWorld::ClickButton(int x, int y, unsigned button) {
  XTestFakeMotionEvent(m_Dpy, -1, x, y, 0);
  XTestFakeButtonEvent(m_Dpy, button, True, 0);
  XTestFakeButtonEvent(m_Dpy, button, False, 0);
  XSync(m_Dpy, False);
}

std::optional<XWindowInfo> PenpanelWorld::TrayHostWindow() {
  if (!m_TrayHost) return std::nullopt;
  // trayer at the top right, as wide as the icons it holds.
  for (const XWindowInfo& w : m_X->WindowsOf(m_TrayHost->pid()))
    if (w.width > 0 && w.height > 0) return w;
  return std::nullopt;
}

std::string PenpanelWorld::Output(const std::string& outName) const {
  std::ifstream in(m_Dir.path() / outName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint32_t> PenpanelWorld::PenhostPids() const {
  std::vector<uint32_t> pids;
  std::error_code ec;
  for (const platform::ProcessEntry& p : platform::ListProcesses()) {
    const std::string image = platform::GetProcessImagePath(p.pid);
    // equivalent() compares file identity, so a Penhost run from another test's folder does not
    // match. With ec it returns false instead of throwing when the file is gone.
    if (!image.empty() && fs::equivalent(image, m_Programs.Program("penhost"), ec)) pids.push_back(p.pid);
  }
  return pids;
}

std::string PenpanelWorld::PanelLog() const {
  std::vector<fs::path> files;
  std::error_code ec;
  // With ec, a folder that does not exist yet gives an empty loop, so polling may begin before the
  // first log is written.
  for (auto& e : fs::directory_iterator(m_Home / "NORVI" / "Log", ec)) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::string text;
  for (auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    text += ss.str();
  }
  return text;
}

bool PenpanelWorld::WaitPanelLog(const std::string& text, int count, int limitMs) const {
  // The count covers the whole log, not what was added since the call: to wait for a second entry
  // after one already there, pass 2.
  return WaitUntil([&] { return CountOf(PanelLog(), text) >= count; }, limitMs);
}

std::optional<XWindowInfo> PenpanelWorld::MainWindowOf(pid_t pid) {
  for (const XWindowInfo& w : m_X->WindowsOf(pid))
    if (w.width >= kMainWindowMinWidth) return w;
  return std::nullopt;
}

bool PenpanelWorld::WaitMainWindow(pid_t pid, bool shown, int limitMs) {
  // With shown false this also succeeds at once when the window was never mapped.
  return WaitUntil([&] { return MainWindowOf(pid).has_value() == shown; }, limitMs);
}

}  // namespace e2e
