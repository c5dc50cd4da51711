// The XTest backend against a real X server (./test.sh runs the tests under
// xvfb-run); skipped without $DISPLAY.

#include <gtest/gtest.h>
// Xlib's macros (None, Bool, ...) must come after gtest.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <unistd.h>

#include "platform/inject/linux/linux_inject.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

class XTestInjectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    m_Dpy = XOpenDisplay(nullptr);
    if (!m_Dpy) GTEST_SKIP() << "X display cannot be opened";
    m_Injector = CreateXTestInputInjector();
    ASSERT_TRUE(m_Injector) << "no XTEST extension";
  }
  void TearDown() override {
    m_Injector.reset();
    if (m_Dpy) XCloseDisplay(m_Dpy);
  }

  // A mapped window with the keyboard focus, as a client application has it.
  Window MakeFocusedWindow() {
    const Window w = XCreateSimpleWindow(m_Dpy, DefaultRootWindow(m_Dpy), 10, 10, 200, 100, 0, 0, 0);
    XSelectInput(m_Dpy, w, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    XMapWindow(m_Dpy, w);
    XEvent ev;
    do {
      XNextEvent(m_Dpy, &ev);
    } while (ev.type != MapNotify);
    XSetInputFocus(m_Dpy, w, RevertToParent, CurrentTime);
    XSync(m_Dpy, False);
    return w;
  }

  // Key symbols of the key presses that reach `w`, until `count` arrived or
  // the server has nothing more for a generous while.
  std::vector<KeySym> KeyPresses(Window w, size_t count) {
    std::vector<KeySym> syms;
    for (int idle = 0; syms.size() < count && idle < 500; ++idle) {
      XSync(m_Dpy, False);
      while (XPending(m_Dpy) > 0) {
        XEvent ev;
        XNextEvent(m_Dpy, &ev);
        if (ev.type == KeyPress && ev.xkey.window == w) syms.push_back(XLookupKeysym(&ev.xkey, 0));
      }
      if (syms.size() < count) usleep(10000);
    }
    return syms;
  }

  Display* m_Dpy = nullptr;
  std::unique_ptr<IInputInjector> m_Injector;
};

TEST_F(XTestInjectorTest, KeysReachTheFocusedClientWindow) {
  const Window w = MakeFocusedWindow();
  const Input batch[] = {Input::Key(0x41, 0x1E, 0, 0), Input::Key(0x41, 0x1E, KEYEVENTF_KEYUP, 0),
                         Input::Key(0xBC, 0x33, KEYEVENTF_EXTENDEDKEY, 0),
                         Input::Key(0xBC, 0x33, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0),
                         Input::Key(0x74, 0x3F, 0, 0), Input::Key(0x74, 0x3F, KEYEVENTF_KEYUP, 0)};
  EXPECT_EQ(m_Injector->SendInput(batch), 6u);
  EXPECT_EQ(KeyPresses(w, 3), (std::vector<KeySym>{XK_a, XK_comma, XK_F5}));
  XDestroyWindow(m_Dpy, w);
}

TEST_F(XTestInjectorTest, KeyStateFollowsAHeldKey) {
  const Input down[] = {Input::Key(0x10, 0x2A, 0, 0)};
  const Input up[] = {Input::Key(0x10, 0x2A, KEYEVENTF_KEYUP, 0)};
  m_Injector->SendInput(down);
  XSync(m_Dpy, False);
  EXPECT_TRUE(m_Injector->IsKeyDown(0x10));
  m_Injector->SendInput(up);
  XSync(m_Dpy, False);
  EXPECT_FALSE(m_Injector->IsKeyDown(0x10));
}

TEST_F(XTestInjectorTest, MouseMovesTheRealPointer) {
  const int screen = DefaultScreen(m_Dpy);
  const int w = DisplayWidth(m_Dpy, screen), h = DisplayHeight(m_Dpy, screen);
  // The injector's connection is not ours: the server may answer our query
  // before it has run the injected motion, so wait for the expected place.
  int x = 0, y = 0;
  auto pointerReaches = [&](int wantX, int wantY) {
    testing_support::WaitUntil(
        [&] {
          Window root, child;
          int wx, wy;
          unsigned mask;
          XQueryPointer(m_Dpy, DefaultRootWindow(m_Dpy), &root, &child, &x, &y, &wx, &wy, &mask);
          return x == wantX && y == wantY;
        },
        2000);
  };
  const Input abs[] = {Input::Mouse(32768, 16384, 0, 0xC001, 0)};
  m_Injector->SendInput(abs);
  pointerReaches(w / 2, h / 4);
  EXPECT_EQ(x, w / 2);
  EXPECT_EQ(y, h / 4);
  const Input rel[] = {Input::Mouse(-20, 15, 0, 0x4001, 0)};
  m_Injector->SendInput(rel);
  pointerReaches(w / 2 - 20, h / 4 + 15);
  EXPECT_EQ(x, w / 2 - 20);
  EXPECT_EQ(y, h / 4 + 15);

  ASSERT_TRUE(m_Injector->SetCursorPos(33, 44));
  int32_t cx = 0, cy = 0;
  ASSERT_TRUE(m_Injector->GetCursorPos(cx, cy));
  EXPECT_EQ(cx, 33);
  EXPECT_EQ(cy, 44);
  EXPECT_FALSE(m_Injector->ButtonsSwapped());
}

}  // namespace
}  // namespace platform
