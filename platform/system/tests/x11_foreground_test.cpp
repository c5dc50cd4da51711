// The X11 backend against a real X server (the test run's Xvfb): a window
// manager's _NET_ACTIVE_WINDOW and _NET_WM_PID are set by hand here.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/core/environment.h"
#include "platform/system/foreground_windows.h"
#include "platform/system/process.h"
#include "tests/support/child_process.h"
#include "tests/support/private_x_server.h"
#include "tests/support/temp_dir.h"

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

Window TopOfStack(Display* d) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
  const Window top = count ? children[count - 1] : 0;
  if (children) XFree(children);
  return top;
}

Window FocusOf(Display* d) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  return focus;
}

// Two application windows, one of them inside a window manager's frame: the
// window under the pointer, its process, and activation without a window
// manager (raise and focus) and with one (the EWMH request).
TEST(X11ForegroundWindows, WindowUnderThePointerItsProcessAndActivation) {
  testing_support::PrivateXServer server;
  if (server.name().empty()) GTEST_SKIP() << "no Xvfb to start";
  Display* d = XOpenDisplay(server.name().c_str());
  ASSERT_NE(d, nullptr);
  testing_support::ChildProcess sleeper("/bin/sleep", {"60"});
  ASSERT_TRUE(sleeper.Started());
  const auto sleeperPid = static_cast<uint32_t>(sleeper.pid());

  Window root = DefaultRootWindow(d);
  Window unmapped = XCreateSimpleWindow(d, root, 0, 400, 50, 50, 0, 0, 0);
  Window frame = XCreateSimpleWindow(d, root, 200, 0, 300, 300, 0, 0, 0);  // no pid: a frame
  Window framed = XCreateSimpleWindow(d, frame, 0, 20, 300, 280, 0, 0, 0);
  Window plain = XCreateSimpleWindow(d, root, 0, 0, 300, 300, 0, 0, 0);  // on top where they overlap
  SetCardinal(d, framed, "_NET_WM_PID", XA_CARDINAL, sleeperPid);
  SetCardinal(d, plain, "_NET_WM_PID", XA_CARDINAL, CurrentPid());
  XMapWindow(d, framed);
  XMapWindow(d, frame);
  XMapWindow(d, plain);
  XWarpPointer(d, None, root, 0, 0, 0, 0, 400, 100);
  XSync(d, False);

  auto windows = CreateForegroundWindows(Environment{});
  EXPECT_EQ(windows->GetForegroundWindow(), 0u);  // no window manager, focus on the pointer root
  const DesktopWindowId under = windows->GetWindowUnderCursor();
  EXPECT_EQ(under, framed);
  EXPECT_EQ(windows->GetWindowProcessId(under), sleeperPid);
  EXPECT_EQ(windows->GetWindowProcessPath(under), GetProcessImagePath(sleeperPid));
  EXPECT_EQ(windows->GetWindowProcessId(frame), 0u);
  EXPECT_EQ(TopOfStack(d), plain);

  ASSERT_TRUE(windows->ActivateWindow(under));
  EXPECT_EQ(FocusOf(d), framed);
  EXPECT_EQ(TopOfStack(d), frame);  // the frame is raised, not the window inside it
  EXPECT_EQ(windows->GetForegroundWindow(), framed);
  EXPECT_FALSE(windows->ActivateWindow(unmapped));
  EXPECT_FALSE(windows->ActivateWindow(0));

  XWarpPointer(d, None, root, 0, 0, 0, 0, 100, 100);
  XSync(d, False);
  EXPECT_EQ(windows->GetWindowUnderCursor(), plain);
  EXPECT_EQ(windows->GetWindowProcessId(plain), CurrentPid());
  XWarpPointer(d, None, root, 0, 0, 0, 0, 700, 500);  // the bare desktop
  XSync(d, False);
  EXPECT_EQ(windows->GetWindowUnderCursor(), 0u);

  // A window manager announces itself and takes the request; the focus is its to give.
  Window wm = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
  SetCardinal(d, wm, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, wm);
  SetCardinal(d, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, wm);
  XSelectInput(d, root, SubstructureRedirectMask);
  XSync(d, False);
  ASSERT_TRUE(windows->ActivateWindow(plain));
  XEvent e{};
  ASSERT_TRUE(testing_support::WaitUntil([&] { return XCheckTypedEvent(d, ClientMessage, &e) == True; }));
  EXPECT_EQ(e.xclient.window, plain);
  EXPECT_EQ(e.xclient.message_type, XInternAtom(d, "_NET_ACTIVE_WINDOW", False));
  EXPECT_EQ(e.xclient.data.l[0], 2);  // on the user's behalf
  EXPECT_EQ(FocusOf(d), framed);

  XDestroyWindow(d, framed);
  XSync(d, False);
  EXPECT_FALSE(windows->ActivateWindow(framed));  // gone: an answer, not an exit
  EXPECT_EQ(windows->GetWindowProcessId(framed), 0u);
  XCloseDisplay(d);
}

}  // namespace
}  // namespace platform
