/*
 * Checks the queue rules on one thread, by posting and pumping by hand, and between threads, with
 * a window owned by a second thread. RecordingWindow logs the messages its procedure gets, and an
 * optional lambda answers them or returns nullopt to leave them to the default handling. Values
 * that cross threads go through atomics. Objects captured by reference are declared before the
 * thread that uses them, so they outlive it.
 */
#include "platform/window/message_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/window/tests/recording_window.h"
#include "platform/window/window.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

using testing::RecordingWindow;

// Dispatches everything already queued on this thread.
void PumpPending() {
  // PeekMessage also reports WM_QUIT, so a pending quit would be taken and dropped here without
  // ending the loop early.
  Msg msg;
  while (PeekMessage(msg, true)) DispatchMessage(msg);
}

TEST(MessageLoop, PostedMessagesArriveInOrderAndQuitEndsGetMessage) {
  testing_support::ScopedRuntimeDir runtime;
  RecordingWindow window;
  ASSERT_NE(window.hwnd(), 0u);
  ASSERT_TRUE(PostMessage(window.hwnd(), WM_USER + 1, 10, -1));
  ASSERT_TRUE(PostMessage(window.hwnd(), WM_USER + 2, 20, -2));
  PostThreadQuit(3);

  Msg msg;
  // The GetMessage that follows must return this same message again.
  ASSERT_TRUE(PeekMessage(msg, false));  // looking does not take it
  EXPECT_EQ(msg.message, WM_USER + 1u);
  ASSERT_TRUE(GetMessage(msg));
  EXPECT_EQ(msg.hwnd, window.hwnd());
  EXPECT_EQ(msg.message, WM_USER + 1u);
  EXPECT_EQ(msg.wParam, 10u);
  EXPECT_EQ(msg.lParam, -1);
  ASSERT_TRUE(GetMessage(msg));
  EXPECT_EQ(msg.message, WM_USER + 2u);
  // WM_QUIT comes after the posted messages, once.
  EXPECT_FALSE(GetMessage(msg));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  // The quit was used up by the call that returned false, and nothing else is queued.
  EXPECT_FALSE(PeekMessage(msg, true));
}

TEST(MessageLoop, WindowLifeDeliversCreateAndDestroyMessagesInOrder) {
  testing_support::ScopedRuntimeDir runtime;
  // Declared outside the block so the handle can still be tested after its window object is gone.
  WindowHandle hwnd;
  {
    RecordingWindow window;
    hwnd = window.hwnd();
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(window.Messages(), (std::vector<uint32_t>{WM_NCCREATE, WM_CREATE}));
    // WM_CLOSE to the default procedure destroys the window.
    EXPECT_TRUE(PostMessage(hwnd, WM_CLOSE, 0, 0));
    // The post only queues WM_CLOSE; the window is destroyed while this dispatches it.
    PumpPending();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(window.Messages(),
              (std::vector<uint32_t>{WM_NCCREATE, WM_CREATE, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
  }
  EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
  EXPECT_FALSE(IsWindow(0));
}

TEST(MessageLoop, CreationFailsWhenCreateAnswersMinusOne) {
  testing_support::ScopedRuntimeDir runtime;
  RecordingWindow refused({}, true, [](uint32_t msg, uint64_t, int64_t) -> std::optional<int64_t> {
    if (msg == WM_CREATE) return -1;
    return std::nullopt;
  });
  EXPECT_EQ(refused.hwnd(), 0u);
  // A refused window still gets WM_DESTROY and WM_NCDESTROY, so a procedure can release what it
  // set up during creation.
  EXPECT_EQ(refused.Messages(), (std::vector<uint32_t>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
}

TEST(MessageLoop, PostFromAnotherThreadWakesGetMessage) {
  testing_support::ScopedRuntimeDir runtime;
  RecordingWindow window;
  std::thread poster([hwnd = window.hwnd()] {
    // The delay makes it likely that the main thread already blocks in GetMessage, so the post has
    // to wake it. The test also passes if the post comes first.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    PostMessage(hwnd, WM_USER + 7, 0, 0);
  });
  Msg msg;
  ASSERT_TRUE(GetMessage(msg));
  EXPECT_EQ(msg.message, WM_USER + 7u);
  poster.join();
}

TEST(MessageLoop, GetMessageWithinEndsAtItsTimeOutOrAtAPost) {
  testing_support::ScopedRuntimeDir runtime;
  RecordingWindow window;
  Msg msg;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(GetMessageWithin(msg, 30));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
  std::thread poster([hwnd = window.hwnd()] { PostMessage(hwnd, WM_USER + 8, 0, 0); });
  // The limit is far longer than the post needs; the call must return on the message and not wait
  // it out.
  ASSERT_TRUE(GetMessageWithin(msg, 60000));
  EXPECT_EQ(msg.message, WM_USER + 8u);
  poster.join();
}

// A thread that owns a window and pumps until WM_QUIT reaches it.
class PumpThread {
 public:
  explicit PumpThread(RecordingWindow::Answer answer = nullptr) {
    // A local captured by reference: the constructor waits until it is true, and the thread does
    // not touch it afterwards.
    std::atomic<bool> created{false};
    // Started in the body, after all members are initialised, because the thread writes to them.
    m_Thread = std::thread([this, answer, &created] {
      RecordingWindow control;  // outlives the tested window, to end the loop
      RecordingWindow window({}, true, answer);
      m_Window = &window;
      m_Control = control.hwnd();
      m_Hwnd = window.hwnd();
      // Set last: once the constructor sees it, the plain handle fields written above are visible
      // to the creating thread too.
      created = true;
      Msg msg;
      while (GetMessage(msg)) DispatchMessage(msg);
      // The window object dies right after this, so window() may be called only while the loop is
      // running.
      m_Window = nullptr;
    });
    while (!created) std::this_thread::yield();
  }
  ~PumpThread() {
    // Sent to the control window because a test may have destroyed the other one, and a post to a
    // missing window fails. Without the WM_QUIT the join below would never return.
    PostMessage(m_Control, WM_QUIT, 0, 0);
    m_Thread.join();
  }
  WindowHandle hwnd() const { return m_Hwnd; }
  std::thread::id id() const { return m_Thread.get_id(); }
  RecordingWindow& window() { return *m_Window; }

 private:
  std::thread m_Thread;
  std::atomic<RecordingWindow*> m_Window{nullptr};
  WindowHandle m_Control = 0;
  WindowHandle m_Hwnd = 0;
};

TEST(MessageLoop, SendMessageRunsOnTheOwnerThread) {
  testing_support::ScopedRuntimeDir runtime;
  std::atomic<std::thread::id> ranOn;
  PumpThread owner([&](uint32_t msg, uint64_t wParam, int64_t) -> std::optional<int64_t> {
    if (msg != WM_USER) return std::nullopt;
    ranOn = std::this_thread::get_id();
    return static_cast<int64_t>(wParam * 2);
  });
  // 21 * 2 = 42 comes back from the other thread, and ranOn shows where the procedure ran.
  EXPECT_EQ(SendMessage(owner.hwnd(), WM_USER, 21, 0), 42);
  EXPECT_EQ(ranOn.load(), owner.id());
  EXPECT_EQ(SendMessageTimeout(owner.hwnd(), WM_USER, 5, 0, 5000), std::optional<int64_t>(10));
}

TEST(MessageLoop, ThreadsSendingToEachOtherDoNotLockUp) {
  testing_support::ScopedRuntimeDir runtime;
  RecordingWindow mine({}, true, [](uint32_t msg, uint64_t, int64_t) -> std::optional<int64_t> {
    if (msg == WM_USER + 1) return 7;
    return std::nullopt;
  });
  // The other thread answers by sending back to this thread's window first.
  PumpThread other([hwnd = mine.hwnd()](uint32_t msg, uint64_t, int64_t) -> std::optional<int64_t> {
    if (msg != WM_USER) return std::nullopt;
    // Sent while the main thread is itself waiting for this procedure's answer. It gets through
    // only because a waiting sender still handles messages sent to it.
    return SendMessage(hwnd, WM_USER + 1, 0, 0) + 1;
  });
  // The inner send gives 7 and the outer procedure adds 1, so 8 proves the nested round trip. A
  // lock-up would show as nullopt after 10 seconds.
  EXPECT_EQ(SendMessageTimeout(other.hwnd(), WM_USER, 0, 0, 10000), std::optional<int64_t>(8));
}

TEST(MessageLoop, ReplyMessageLetsTheSenderGoOnBeforeTheProcedureEnds) {
  testing_support::ScopedRuntimeDir runtime;
  std::atomic<bool> release{false};
  std::atomic<bool> finished{false};
  PumpThread owner([&](uint32_t msg, uint64_t, int64_t) -> std::optional<int64_t> {
    if (msg != WM_USER) return std::nullopt;
    EXPECT_TRUE(ReplyMessage(5));
    while (!release) std::this_thread::yield();
    finished = true;
    return 9;  // too late: the sender has its answer
  });
  EXPECT_EQ(SendMessageTimeout(owner.hwnd(), WM_USER, 0, 0, 10000), std::optional<int64_t>(5));
  // The procedure is still spinning on release, so the answer 5 can only have come from
  // ReplyMessage.
  EXPECT_FALSE(finished);
  // Must happen before owner is destroyed: its destructor joins a thread that would otherwise spin
  // forever.
  release = true;
  EXPECT_FALSE(ReplyMessage(1));  // not inside a sent message here
}

TEST(MessageLoop, SendToAThreadThatNeverPumpsTimesOut) {
  testing_support::ScopedRuntimeDir runtime;
  std::atomic<WindowHandle> hwnd{0};
  std::atomic<bool> stop{false};
  std::thread idle([&] {
    RecordingWindow window;
    hwnd = window.hwnd();
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  while (hwnd == 0) std::this_thread::yield();
  // The window exists but its thread never pumps, so only the time-out can end this call.
  EXPECT_EQ(SendMessageTimeout(hwnd, WM_USER, 0, 0, 50), std::nullopt);
  stop = true;
  idle.join();
  // The thread ended: its window went with it.
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(SendMessageTimeout(hwnd, WM_USER, 0, 0, 50), std::nullopt);
}

TEST(MessageLoop, DestroyWindowOnlyFromTheOwnerThread) {
  testing_support::ScopedRuntimeDir runtime;
  PumpThread owner;
  // The refusal must also leave the window intact, as the next check shows.
  EXPECT_FALSE(DestroyWindow(owner.hwnd()));
  EXPECT_TRUE(IsWindow(owner.hwnd()));
  EXPECT_TRUE(PostMessage(owner.hwnd(), WM_CLOSE, 0, 0));
  // The owner thread handles the close at its own pace, so the result is polled for.
  EXPECT_TRUE(testing_support::WaitUntil([&] { return !IsWindow(owner.hwnd()); }));
}

}  // namespace
}  // namespace platform
