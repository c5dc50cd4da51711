#include "penhost/wintab/notice_outbox.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/window/message_loop.h"
#include "platform/window/window.h"
#include "tests/support/temp_dir.h"

namespace penhost::wintab {
namespace {

// A window of the test's thread; the notices it was posted, in order.
std::vector<uint32_t> g_Got;

int64_t RecordProc(platform::WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) {
  if (msg >= platform::WM_USER) {
    g_Got.push_back(msg - platform::WM_USER);
    return 0;
  }
  return platform::DefWindowProc(hwnd, msg, wParam, lParam);
}

std::vector<uint32_t> Pumped() {
  platform::Msg msg;
  while (platform::PeekMessage(msg, true)) platform::DispatchMessage(msg);
  return g_Got;
}

TEST(NoticeOutbox, HeldNoticesLeaveFromTheHoldingThreadInOrderWhenTheOutermostHoldEnds) {
  testing_support::ScopedRuntimeDir runtime;
  g_Got.clear();
  const platform::WindowHandle hwnd = platform::CreateWindow("OutboxTestWnd", "", &RecordProc, nullptr);
  ASSERT_NE(hwnd, 0u);
  ZNoticeOutbox outbox;
  ASSERT_TRUE(outbox.Queue(hwnd, platform::WM_USER + 1, 0, 0));  // not held: the outbox's thread posts it
  outbox.Drain();
  EXPECT_EQ(Pumped(), (std::vector<uint32_t>{1}));

  outbox.Hold();
  outbox.Hold();  // a batch inside a batch (the pipeline's around the server's)
  outbox.Queue(hwnd, platform::WM_USER + 2, 0, 0);
  outbox.Queue(hwnd, platform::WM_USER + 3, 0, 0);
  outbox.SendHeld();
  EXPECT_EQ(Pumped(), (std::vector<uint32_t>{1}));  // still held
  outbox.SendHeld();  // posted by this thread before it returns
  EXPECT_EQ(Pumped(), (std::vector<uint32_t>{1, 2, 3}));

  // Released before a wait: the outbox's thread takes them at once.
  outbox.Hold();
  outbox.Queue(hwnd, platform::WM_USER + 4, 0, 0);
  outbox.Release();
  outbox.Drain();
  outbox.SendHeld();
  EXPECT_EQ(Pumped(), (std::vector<uint32_t>{1, 2, 3, 4}));
  platform::DestroyWindow(hwnd);
}

}  // namespace
}  // namespace penhost::wintab
