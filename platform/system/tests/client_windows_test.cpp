// The desktop's client windows against a private X server (the window
// manager's _NET_CLIENT_LIST set by hand), and the icons of desktop entries.

#include "platform/system/client_windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/private_x_server.h"
#include "tests/support/stand_in.h"
#include "tests/support/temp_dir.h"

// Last: Xlib's macros clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {
namespace {

using testing_support::ScopedEnv;

TEST(ClientWindows, PidsOfTheListedWindowsOnce) {
  testing_support::PrivateXServer server;
  if (server.name().empty()) GTEST_SKIP() << "no Xvfb";
  Display* d = XOpenDisplay(nullptr);
  ASSERT_TRUE(d);
  EXPECT_FALSE(ListClientWindowPids()) << "no window manager publishes a list";

  const Window root = DefaultRootWindow(d);
  const auto pidWindow = [&](unsigned long pid) {
    const Window w = XCreateSimpleWindow(d, root, 0, 0, 10, 10, 0, 0, 0);
    if (pid) XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                             reinterpret_cast<unsigned char*>(&pid), 1);
    return w;
  };
  Window list[] = {pidWindow(300), pidWindow(0), pidWindow(200), pidWindow(300), pidWindow(400)};
  XDestroyWindow(d, list[4]);  // listed, but gone by the time it is asked
  XChangeProperty(d, root, XInternAtom(d, "_NET_CLIENT_LIST", False), XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(list), 5);
  XSync(d, False);
  const Result<std::vector<uint32_t>> pids = ListClientWindowPids();
  ASSERT_TRUE(pids) << pids.error().Text();
  EXPECT_EQ(*pids, (std::vector<uint32_t>{300, 200}));
  XCloseDisplay(d);
}

TEST(ClientWindows, IconOfTheEntryThatStartsTheProgram) {
  testing_support::TempDir dir;
  const ScopedEnv dataHome("XDG_DATA_HOME", (dir.path() / "home").string());
  const ScopedEnv dataDirs("XDG_DATA_DIRS", (dir.path() / "usr").string());
  const auto entry = [&](const std::string& where, const std::string& file, const std::string& body) {
    std::filesystem::create_directories(dir.path() / where / "applications");
    std::ofstream(dir.path() / where / "applications" / file) << "[Desktop Entry]\nType=Application\n" << body;
  };
  entry("home", "hidden.desktop", "Exec=paint\nIcon=hidden-icon\nHidden=true\n");
  entry("usr", "paint.desktop", "Exec=env GDK_BACKEND=x11 /opt/paint/bin/paint %U\nIcon=paint-icon\n");
  entry("usr", "quoted.desktop", "Exec=\"/opt/my apps/sketch\" --new\nIcon=/opt/my apps/sketch.png\n");
  entry("usr", "tryexec.desktop", "TryExec=notes\nExec=launcher notes\nIcon=notes\n");
  entry("usr", "other.desktop", "[Desktop Action new]\nExec=viewer\nIcon=wrong\n");
  struct Row {
    const char* exe;
    std::optional<std::string> icon;
  };
  const Row rows[] = {
      {"/usr/bin/paint", "paint-icon"},            // env and its settings skipped; the file name decides
      {"/opt/my apps/sketch", "/opt/my apps/sketch.png"},
      {"/usr/bin/notes", "notes"},                 // by TryExec
      {"/usr/bin/viewer", std::nullopt},           // only an action of another entry starts it
      {"/usr/bin/launcher", "notes"},
      {"/usr/bin/sleep", std::nullopt},
  };
  for (const Row& r : rows) EXPECT_EQ(FindDesktopEntryIcon(r.exe), r.icon) << r.exe;
}

}  // namespace
}  // namespace platform
