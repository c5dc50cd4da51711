/*
 * Runs each thread's message queue and the calls that feed it. Retrieve is the shared core of the
 * getters: it runs sent messages itself and hands back posted messages, then quit, then due
 * timers, which the caller passes to DispatchMessage. SendToWindow chooses between a direct
 * procedure call, another thread's queue and another process's endpoint. A thread waiting for an
 * answer sleeps on its own queue's condition variable, so queue state is read and changed under
 * that queue's lock, and procedures run with it released.
 */
#include "platform/window/message_loop.h"

#include <unistd.h>

#include <algorithm>
#include <limits>

#include "platform/core/clock.h"
#include "platform/window/endpoint.h"
#include "platform/window/endpoint_client.h"
#include "platform/window/window_system.h"

namespace platform {
using namespace window_detail;

namespace {

// A post to another process waits this long for its receiver to take it.
constexpr uint32_t kRemotePostTimeoutMs = 2000;

// Runs the oldest message sent to the calling thread's queue `q` with `lock`
// (on q.lock) let go, and drops it before locking again: dropping it may
// answer its sender, which locks a queue.
void RunOldestSent(ThreadQueue& q, std::unique_lock<std::mutex>& lock) {
  // Taken off the queue before unlocking, so a procedure that itself retrieves messages cannot run
  // this one twice. Callers must look at the whole queue again afterwards, since anything may have
  // changed meanwhile.
  auto sent = std::move(q.sent.front());
  q.sent.pop_front();
  lock.unlock();
  RunSent(*sent);
  sent.reset();
  lock.lock();
}

// Takes the next message of the calling thread (see message_loop.h for the
// order). False only when `wait` is false and nothing is there, or when
// `until` (real time) passed first.
bool Retrieve(Msg& out, bool wait, bool remove, std::optional<Deadline> until = std::nullopt) {
  ThreadQueue& q = *CurrentQueue();
  std::unique_lock lock(q.lock);
  for (;;) {
    if (q.closed) {  // only while the thread itself ends
      out = Msg{0, WM_QUIT, 0, 0};
      return true;
    }
    // Sent messages are never returned to the caller, so even a peek that finds nothing may have
    // run procedures.
    if (!q.sent.empty()) {
      RunOldestSent(q, lock);
      continue;
    }
    if (!q.posted.empty()) {
      out = q.posted.front();
      if (remove) q.posted.pop_front();
      return true;
    }
    if (q.quitPending) {
      // The code is sign-extended: -1 becomes 0xFFFFFFFFFFFFFFFF, and casting wParam back to int
      // gives -1 again.
      out = Msg{0, WM_QUIT, static_cast<uint64_t>(static_cast<int64_t>(q.quitCode)), 0};
      if (remove) q.quitPending = false;
      return true;
    }
    const uint64_t now = Clock().TickMs();
    auto due = std::min_element(q.timers.begin(), q.timers.end(), [](const auto& a, const auto& b) {
      return a.second.deadline < b.second.deadline;
    });
    if (due != q.timers.end() && due->second.deadline <= now) {
      out = Msg{0, WM_TIMER, due->first, 0};
      // Counted from now, not from the old deadline, so missed ticks merge into one: a 100 ms
      // timer due at 1000 but taken at 1250 is next due at 1350. A peek that does not remove
      // leaves it due.
      if (remove) due->second.deadline = now + due->second.intervalMs;
      return true;
    }
    if (!wait) return false;
    // Tested only after the queue was searched, so a zero time-out still gets a message that is
    // ready.
    if (until && std::chrono::steady_clock::now() >= *until) return false;
    if (due == q.timers.end()) {
      if (until) {
        q.wake.wait_until(lock, *until);
      } else {
        q.wake.wait(lock);
      }
    } else {
      uint64_t left = due->second.deadline - now;
      if (until) {
        const auto realLeft =
            std::chrono::ceil<std::chrono::milliseconds>(*until - std::chrono::steady_clock::now()).count();
        // Timers follow Clock() while `until` is real time, so the shorter wait wins: 500 ms to
        // the timer and 120.4 ms to `until` gives 121. The floor of 0 covers `until` passing since
        // the check above.
        left = std::min<uint64_t>(left, static_cast<uint64_t>(std::max<int64_t>(realLeft, 0)));
      }
      Clock().WaitFor(q.wake, lock,
                      static_cast<uint32_t>(std::min<uint64_t>(left, std::numeric_limits<uint32_t>::max())));
    }
  }
}

// Guarded by the sender's queue lock. Shared with the answer callback, so an answer arriving after
// the sender timed out still writes to live memory.
struct SendState {
  bool done = false;
  bool delivered = false;
  int64_t result = 0;
};

// Hands `msg` to the owner thread of a local window and waits on the calling
// thread's own queue, so messages sent to this thread meanwhile still run
// (two threads sending to each other do not lock up).
std::optional<int64_t> SendAcrossThreads(const Msg& msg, const CopyRequest* copy,
                                         std::optional<uint32_t> timeoutMs) {
  const std::shared_ptr<ThreadQueue>& self = CurrentQueue();
  auto state = std::make_shared<SendState>();
  auto sent = std::make_shared<SentMessage>(msg, [self, state](bool delivered, int64_t result) {
    std::lock_guard guard(self->lock);
    state->done = true;
    state->delivered = delivered;
    state->result = result;
    self->wake.notify_all();
  });
  if (copy) {
    // The bytes are copied because a sender that times out may free its buffer before the owner
    // reads it.
    sent->SetCopyData(copy->dwData, std::vector<uint8_t>(copy->data, copy->data + copy->size),
                      static_cast<uint32_t>(getpid()));
  }
  if (!WindowSystem::Get().DeliverToOwner(sent)) return std::nullopt;
  sent.reset();  // the owner queue keeps it; dropping it there answers "not delivered"
  const bool timed = timeoutMs.has_value();
  const Deadline deadline = timed ? DeadlineAfter(*timeoutMs) : Deadline{};
  std::unique_lock lock(self->lock);
  while (!state->done) {
    if (!self->sent.empty()) {
      RunOldestSent(*self, lock);
      continue;
    }
    if (!timed) {
      self->wake.wait(lock);
    } else if (self->wake.wait_until(lock, deadline) == std::cv_status::timeout && !state->done &&
               self->sent.empty()) {
      return std::nullopt;
    }
  }
  return state->delivered ? std::optional(state->result) : std::nullopt;
}

}  // namespace

namespace window_detail {

std::optional<int64_t> SendToWindow(const Msg& msg, const CopyRequest* copy,
                                    std::optional<uint32_t> timeoutMs) {
  if (copy && copy->size > kMaxCopyDataBytes) return std::nullopt;
  if (!IsLocalHandle(msg.hwnd)) {
    // Another process is never waited for without a limit.
    if (!timeoutMs || msg.hwnd == 0) return std::nullopt;
    RequestFrame req{kFrameMagic, kFrameSend, msg.hwnd, msg.message,
                     copy ? static_cast<uint32_t>(copy->size) : 0u, msg.wParam, msg.lParam,
                     copy ? copy->dwData : 0u};
    return CallEndpoint(req, copy ? std::span(copy->data, copy->size) : std::span<const uint8_t>(),
                        *timeoutMs);
  }
  auto window = WindowSystem::Get().Find(msg.hwnd);
  if (!window) return std::nullopt;
  // A window of this thread is called directly, where `timeoutMs` has no effect.
  if (window->queue != CurrentQueue()) return SendAcrossThreads(msg, copy, timeoutMs);
  if (!copy) return window->proc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  // Lives on this stack frame and points at the caller's bytes, so the procedure must copy what it
  // wants to keep.
  CopyData data{copy->dwData, static_cast<uint32_t>(copy->size), copy->size ? copy->data : nullptr,
                static_cast<uint32_t>(getpid())};
  return window->proc(msg.hwnd, msg.message, msg.wParam, reinterpret_cast<int64_t>(&data));
}

}  // namespace window_detail

bool GetMessage(Msg& msg) {
  Retrieve(msg, true, true);
  return msg.message != WM_QUIT;
}

bool PeekMessage(Msg& msg, bool remove) { return Retrieve(msg, false, remove); }

// Unlike GetMessage, this returns true for WM_QUIT as well; false means only that time ran out.
bool GetMessageWithin(Msg& msg, uint32_t timeoutMs) { return Retrieve(msg, true, true, DeadlineAfter(timeoutMs)); }

int64_t DispatchMessage(const Msg& msg) {
  if (msg.hwnd == 0) {
    if (msg.message != WM_TIMER) return 0;
    TimerProc proc = nullptr;
    {
      ThreadQueue& q = *CurrentQueue();
      std::lock_guard guard(q.lock);
      auto it = q.timers.find(static_cast<uint32_t>(msg.wParam));
      // Copied under the lock and called after it is released, so the callback can use this queue.
      // A timer removed since its message was retrieved is not found and nothing runs.
      if (it != q.timers.end()) proc = it->second.proc;
    }
    if (proc) proc(0, WM_TIMER, static_cast<uint32_t>(msg.wParam), static_cast<uint32_t>(Clock().TickMs()));
    return 0;
  }
  auto window = WindowSystem::Get().Find(msg.hwnd);
  if (!window || window->queue != CurrentQueue()) return 0;
  return window->proc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

bool PostMessage(WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) {
  if (hwnd == 0) return false;
  if (!IsLocalHandle(hwnd)) {
    RequestFrame req{kFrameMagic, kFramePost, hwnd, msg, 0, wParam, lParam, 0};
    return CallEndpoint(req, {}, kRemotePostTimeoutMs).has_value();
  }
  WindowSystem& system = WindowSystem::Get();
  // Held until the message is queued, so the window cannot leave the map in between. The system
  // lock comes before the queue lock; code needing both must keep that order.
  std::lock_guard guard(system.lock);
  auto it = system.windows.find(hwnd);
  if (it == system.windows.end()) return false;
  ThreadQueue& q = *it->second->queue;
  std::lock_guard queueGuard(q.lock);
  if (q.closed) return false;
  q.posted.push_back(Msg{hwnd, msg, wParam, lParam});
  q.wake.notify_all();
  return true;
}

void PostThreadQuit(int exitCode) {
  ThreadQueue& q = *CurrentQueue();
  std::lock_guard guard(q.lock);
  // A flag rather than a queued message: posted messages still come out first, and a second call
  // just replaces the code. No wake is needed, as the queue belongs to the calling thread.
  q.quitPending = true;
  q.quitCode = exitCode;
}

int64_t SendMessage(WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) {
  if (!IsLocalHandle(hwnd)) return 0;
  // A failed send also gives 0; SendMessageTimeout keeps the two apart.
  return SendToWindow(Msg{hwnd, msg, wParam, lParam}, nullptr, std::nullopt).value_or(0);
}

std::optional<int64_t> SendMessageTimeout(WindowHandle hwnd, uint32_t msg, uint64_t wParam,
                                          int64_t lParam, uint32_t timeoutMs) {
  return SendToWindow(Msg{hwnd, msg, wParam, lParam}, nullptr, timeoutMs);
}

bool ReplyMessage(int64_t result) { return ReplyCurrentSent(result); }

}  // namespace platform
