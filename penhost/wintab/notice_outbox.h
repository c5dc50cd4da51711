#pragma once
// ZNoticeOutbox: posts notices to client windows in the order they were
// queued. A thread that batches its notices (a pen sample: Hold, then
// SendHeld once it let go of the server lock) posts them itself, with no
// thread between it and the client; all others go through the outbox's own
// thread, so the main thread never waits on a client. A post waits only for
// the client process's endpoint, never for its application thread. The queue
// is bounded; a window that cannot be reached loses its queued notices and
// gets no more until its process makes a request again.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "platform/window/messages.h"

namespace penhost::wintab {

inline constexpr size_t kMaxQueuedNotices = 8192;

class ZNoticeOutbox {
 public:
  ZNoticeOutbox();
  ~ZNoticeOutbox();  // delivers nothing more; joins the thread
  ZNoticeOutbox(const ZNoticeOutbox&) = delete;
  ZNoticeOutbox& operator=(const ZNoticeOutbox&) = delete;

  // False when the notice was dropped (queue full or window unreachable).
  bool Queue(platform::WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam);
  void ClearUnreachable(uint32_t pid);
  // Waits until every queued notice was tried (tests and benchmarks).
  void Drain();

  // The calling thread's notices wait in the queue from Hold on; SendHeld
  // posts them on the calling thread (the outbox's thread takes over when
  // it is busy). Release hands them to the outbox's thread instead.
  void Hold();
  void SendHeld();
  void Release();

 private:
  struct Notice {
    platform::WindowHandle hwnd;
    uint32_t msg;
    uint64_t wParam;
    int64_t lParam;
  };
  void Run();
  // Posts the oldest notice with `guard` let go; m_Busy is the caller's.
  void PostOldest(std::unique_lock<std::mutex>& guard);

  std::mutex m_Lock;  // guards the fields below
  std::condition_variable m_Wake;
  std::deque<Notice> m_Queue;
  std::set<uint32_t> m_Unreachable;  // process ids
  size_t m_Holders = 0;  // threads between Hold and SendHeld/Release
  bool m_Busy = false;   // a post is under way (on any thread)
  bool m_Stop = false;
  std::thread m_Thread;  // last: starts after the fields it uses
};

}  // namespace penhost::wintab
