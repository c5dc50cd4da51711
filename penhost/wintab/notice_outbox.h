#pragma once
// ZNoticeOutbox: posts notices to client windows from a thread of its own,
// in the order they were queued, so that neither the main thread nor a
// tablet's read thread ever waits on a client. The queue is bounded; a window
// that cannot be reached loses its queued notices and gets no more until its
// process makes a request again.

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

 private:
  struct Notice {
    platform::WindowHandle hwnd;
    uint32_t msg;
    uint64_t wParam;
    int64_t lParam;
  };
  void Run();

  std::mutex m_Lock;  // guards the fields below
  std::condition_variable m_Wake;
  std::deque<Notice> m_Queue;
  std::set<uint32_t> m_Unreachable;  // process ids
  bool m_Busy = false;
  bool m_Stop = false;
  std::thread m_Thread;  // last: starts after the fields it uses
};

}  // namespace penhost::wintab
