// The X11 backend against a real X server (the test run's Xvfb): a window
// manager's _NET_ACTIVE_WINDOW and _NET_WM_PID are set by hand here.

#include <gtest/gtest.h>

#include "platform/core/environment.h"
#include "platform/system/foreground_windows.h"
#include "platform/system/process.h"
#include "tests/support/child_process.h"

// Last: Xlib's macros (None, Bool, Status ...) clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {
namespace {

void SetCardinal(Display* d, Window w, const char* name, Atom type, unsigned long value) {
  XChangeProperty(d, w, XInternAtom(d, name, False), type, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&value), 1);
}

TEST(X11ForegroundWindows, FollowsTheActiveWindowAndItsViewableChildren) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) GTEST_SKIP() << "no X display";
  testing_support::ChildProcess sleeper("/bin/sleep", {"60"});
  ASSERT_TRUE(sleeper.Started());

  Window root = DefaultRootWindow(d);
  Window top = XCreateSimpleWindow(d, root, 0, 0, 100, 100, 0, 0, 0);
  Window hosted = XCreateSimpleWindow(d, top, 0, 0, 10, 10, 0, 0, 0);
  Window inner = XCreateSimpleWindow(d, hosted, 0, 0, 5, 5, 0, 0, 0);
  Window hidden = XCreateSimpleWindow(d, top, 20, 20, 10, 10, 0, 0, 0);
  SetCardinal(d, top, "_NET_WM_PID", XA_CARDINAL, CurrentPid());
  SetCardinal(d, hosted, "_NET_WM_PID", XA_CARDINAL, static_cast<unsigned long>(sleeper.pid()));
  (void)hidden;  // created, never mapped
  XMapWindow(d, inner);
  XMapWindow(d, hosted);
  XMapWindow(d, top);
  SetCardinal(d, root, "_NET_ACTIVE_WINDOW", XA_WINDOW, top);
  XSync(d, False);

  auto windows = CreateForegroundWindows(Environment{});
  EXPECT_EQ(windows->GetForegroundWindow(), top);
  EXPECT_EQ(windows->GetWindowProcessPath(top), ExecutablePath().string());
  EXPECT_EQ(windows->GetVisibleChildren(top), (std::vector<DesktopWindowId>{hosted, inner}));
  EXPECT_EQ(windows->GetWindowProcessPath(hosted), GetProcessImagePath(static_cast<uint32_t>(sleeper.pid())));
  EXPECT_EQ(windows->GetWindowProcessPath(inner), "");  // no pid property
  XDestroyWindow(d, top);
  XSync(d, False);
  EXPECT_EQ(windows->GetWindowProcessPath(top), "");  // gone: an error, not an exit
  EXPECT_TRUE(windows->GetVisibleChildren(top).empty());

  XDeleteProperty(d, root, XInternAtom(d, "_NET_ACTIVE_WINDOW", False));
  XCloseDisplay(d);
}

}  // namespace
}  // namespace platform
