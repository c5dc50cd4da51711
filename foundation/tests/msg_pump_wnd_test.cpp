#include "foundation/msg_pump_wnd.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "foundation/find_wnd.h"
#include "foundation/identity.h"
#include "platform/core/environment.h"
#include "platform/window/endpoint.h"
#include "platform/window/message_loop.h"
#include "platform/window/window.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace foundation {
namespace {

class LoggingWnd : public ZMsgPumpWnd {
 public:
  int64_t HandleMessage(uint32_t msg, uint64_t wParam, int64_t lParam) override {
    msgs.push_back(msg);
    if (msg == platform::WM_CREATE) hwndAtCreate = m_hWnd;
    return ZMsgPumpWnd::HandleMessage(msg, wParam, lParam);
  }
  void OnFinalMessage(platform::WindowHandle hwnd) override {
    finalHwnd = hwnd;
    handleAtFinal = m_hWnd;
  }
  std::vector<uint32_t> msgs;
  platform::WindowHandle hwndAtCreate = 0;
  platform::WindowHandle finalHwnd = 0;
  platform::WindowHandle handleAtFinal = 1;
};

TEST(ZMsgPumpWnd, ShowModalReturnsTheWParamOfTheClosingMessage) {
  testing_support::ScopedRuntimeDir runtime;
  LoggingWnd wnd;
  ASSERT_TRUE(wnd.Create());
  const platform::WindowHandle hwnd = wnd.GetHwnd();
  EXPECT_TRUE(wnd.Create());  // already there: nothing happens
  EXPECT_EQ(wnd.GetHwnd(), hwnd);
  EXPECT_EQ(wnd.hwndAtCreate, hwnd);
  std::thread closer([hwnd] { platform::PostMessage(hwnd, platform::WM_CLOSE, 7, 0); });
  EXPECT_EQ(wnd.ShowModal(), 7u);
  closer.join();
  EXPECT_EQ(wnd.GetHwnd(), 0u);
  EXPECT_FALSE(platform::IsWindow(hwnd));
  EXPECT_EQ(wnd.finalHwnd, hwnd);
  EXPECT_EQ(wnd.handleAtFinal, 0u);
  EXPECT_EQ(wnd.msgs, (std::vector<uint32_t>{platform::WM_NCCREATE, platform::WM_CREATE, platform::WM_CLOSE,
                                             platform::WM_DESTROY}));
}

TEST(ZMsgPumpWnd, QuitEndsShowModalAndIsPostedAgainForTheOuterLoop) {
  testing_support::ScopedRuntimeDir runtime;
  LoggingWnd wnd;
  ASSERT_TRUE(wnd.Create());
  platform::PostThreadQuit(4);
  EXPECT_EQ(wnd.ShowModal(), 0u);
  EXPECT_TRUE(platform::IsWindow(wnd.GetHwnd()));  // the window stays
  platform::Msg msg;
  EXPECT_FALSE(platform::GetMessage(msg));
  EXPECT_EQ(msg.wParam, 4u);
}

TEST(ZMsgPumpWnd, ShowModalWithoutAWindowReturnsAtOnce) {
  LoggingWnd wnd;
  EXPECT_EQ(wnd.ShowModal(), 0u);
}

TEST(ZMsgPumpWnd, ADestroyedObjectTakesItsWindowAlong) {
  testing_support::ScopedRuntimeDir runtime;
  platform::WindowHandle hwnd;
  {
    LoggingWnd wnd;
    wnd.Create();
    hwnd = wnd.GetHwnd();
  }
  EXPECT_FALSE(platform::IsWindow(hwnd));
}

// The main window as other programs see it: found by its property, closed by
// a WM_CLOSE from another process.
TEST(ZMsgPumpWnd, AnotherProcessFindsTheWindowByPropertyAndClosesIt) {
  testing_support::ScopedRuntimeDir runtime;
  LoggingWnd wnd;
  ASSERT_TRUE(wnd.Create());
  ASSERT_TRUE(platform::SetProp(wnd.GetHwnd(), kPropPenhostAppWnd, kSuiteMarker));
  EXPECT_EQ(FindWndByProp(kSuiteMarker, kPropPenhostAppWnd), wnd.GetHwnd());
  EXPECT_EQ(FindWndByProp(kSuiteMarker + 1, kPropPenhostAppWnd), 0u);
  testing_support::ChildProcess peer(platform::ExecutableDir() / "window_peer",
                                     {"close", kPropPenhostAppWnd, std::to_string(kSuiteMarker), "7"});
  ASSERT_TRUE(peer.Started());
  EXPECT_EQ(wnd.ShowModal(), 7u);
  EXPECT_EQ(peer.WaitExit(10000), std::optional<int>(0));
}

TEST(FindWndByProp, FindsAWindowOfAnotherProcessAndNotAfterItsOwnerDied) {
  testing_support::ScopedRuntimeDir runtime;
  testing_support::ChildProcess peer(platform::ExecutableDir() / "window_peer",
                                     {"hang", kPropWheelAppWnd, std::to_string(kWheelMarker)});
  platform::WindowHandle found = 0;
  ASSERT_TRUE(testing_support::WaitUntil(
      [&] { return (found = FindWndByProp(kWheelMarker, kPropWheelAppWnd)) != 0; }, 10000));
  EXPECT_EQ(found >> 32, static_cast<uint64_t>(peer.pid()));
  peer.Kill(SIGKILL);
  ASSERT_TRUE(peer.WaitExit(10000));
  EXPECT_EQ(FindWndByProp(kWheelMarker, kPropWheelAppWnd), 0u);
}

}  // namespace
}  // namespace foundation
