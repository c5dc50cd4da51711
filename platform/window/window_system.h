#pragma once
// Internal: the process-wide table of windows and thread queues behind the
// public queue, window, timer and endpoint calls.
//
// Lock order: WindowSystem::lock, then one ThreadQueue::lock; never the
// reverse. No window or timer procedure and no file or socket work on a
// sender's behalf runs while either is held. A CopyDataHook::lock is taken
// with neither held, and held over its handler (which takes its own locks).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/messages.h"

namespace platform::window_detail {

class Endpoint;

// A message handed to a window of another thread or process. Its sender learns
// the outcome through Answer, which runs exactly once (with "not delivered"
// when the message is dropped unanswered). It owns the copied bytes, so a
// delivery after the sender gave up is still safe.
class SentMessage {
 public:
  using Answerer = std::function<void(bool delivered, int64_t result)>;

  SentMessage(const Msg& msg, Answerer answer);
  ~SentMessage();
  SentMessage(const SentMessage&) = delete;
  SentMessage& operator=(const SentMessage&) = delete;

  void SetCopyData(uint64_t dwData, std::vector<uint8_t> bytes, uint32_t senderPid);
  void Answer(bool delivered, int64_t result);

  const Msg& message() const { return m_Msg; }
  // lParam as the procedure sees it (the CopyData address for WM_COPYDATA).
  int64_t ProcLParam() const;

 private:
  Msg m_Msg;
  bool m_HasCopy = false;
  std::vector<uint8_t> m_Bytes;
  CopyData m_Copy;
  std::atomic<bool> m_Answered{false};
  Answerer m_Answer;
};

// A window's copied data answered on the socket's reader thread
// (SetCopyDataReader). `handler` is called and cleared only under `lock`.
struct CopyDataHook {
  std::mutex lock;
  uint64_t wParam = 0;
  std::function<int64_t(const CopyData&)> handler;
};

struct ThreadTimer {
  uint32_t intervalMs = 0;
  uint64_t deadline = 0;  // process-clock ticks
  TimerProc proc = nullptr;
};

struct ThreadQueue {
  std::mutex lock;
  std::condition_variable wake;
  std::deque<Msg> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::map<uint32_t, ThreadTimer> timers;
  bool quitPending = false;
  int quitCode = 0;
  bool closed = false;  // its thread ended
};

struct WindowRec {
  WindowHandle handle = 0;
  std::shared_ptr<ThreadQueue> queue;
  WndProc proc = nullptr;
  void* userData = nullptr;
  std::string className;
  std::string title;
  bool messageOnly = true;
  bool destroying = false;
  std::map<std::string, uint64_t> props;
  std::shared_ptr<Endpoint> endpoint;  // published windows only
  std::shared_ptr<CopyDataHook> copyReader;
  uint64_t entryVersion = 0;           // bumped with every change of the entry
};

class WindowSystem {
 public:
  static WindowSystem& Get();

  std::shared_ptr<WindowRec> Find(WindowHandle hwnd);
  // Puts `sent` in the owner queue of its window; false (unanswered) when the
  // window or its thread is gone.
  bool DeliverToOwner(const std::shared_ptr<SentMessage>& sent);
  // Forgets every window and timer of a thread that ends.
  void CloseQueue(const std::shared_ptr<ThreadQueue>& queue);

  std::mutex lock;
  std::map<WindowHandle, std::shared_ptr<WindowRec>> windows;
  std::map<uint32_t, std::shared_ptr<ThreadQueue>> timerOwners;
  uint32_t nextIndex = 0;
  uint32_t nextTimerId = 0;
};

struct EntryInfo;
// The entry other processes see for `rec` (taken under WindowSystem::lock).
EntryInfo SnapshotEntry(const WindowRec& rec);

// The calling thread's queue, created on first use.
const std::shared_ptr<ThreadQueue>& CurrentQueue();
bool IsLocalHandle(WindowHandle hwnd);
// Ends `hook`'s handler, waiting for a call that runs (none may be held).
void ClearCopyDataHook(const std::shared_ptr<CopyDataHook>& hook);
// Runs a sent message on the calling thread (its window's owner).
void RunSent(SentMessage& sent);
// Answers the sent message whose procedure runs on this thread now.
bool ReplyCurrentSent(int64_t result);
// Sends `msg` (with copied data when `copy` is set) to a window of this or
// another process and waits for the answer, without limit when `timeoutMs` is
// empty (this process only).
struct CopyRequest {
  uint64_t dwData;
  const uint8_t* data;
  size_t size;
};
std::optional<int64_t> SendToWindow(const Msg& msg, const CopyRequest* copy,
                                    std::optional<uint32_t> timeoutMs);
// Real-time deadline helper for waits with a time-out.
using Deadline = std::chrono::steady_clock::time_point;
Deadline DeadlineAfter(uint32_t timeoutMs);

}  // namespace platform::window_detail
