#include "penhost/wintab/notice_outbox.h"

#include "foundation/log_file.h"
#include "platform/window/message_loop.h"

namespace penhost::wintab {
namespace {

uint32_t PidOf(platform::WindowHandle hwnd) { return static_cast<uint32_t>(hwnd >> 32); }

// The outbox whose notices the calling thread holds, and how deeply
// (Hold and SendHeld pair up; the outermost SendHeld posts).
thread_local ZNoticeOutbox* t_Holding = nullptr;
thread_local int t_HoldDepth = 0;

}  // namespace

ZNoticeOutbox::ZNoticeOutbox() : m_Thread([this] { Run(); }) {}

ZNoticeOutbox::~ZNoticeOutbox() {
  {
    std::lock_guard guard(m_Lock);
    m_Stop = true;
  }
  m_Wake.notify_all();
  m_Thread.join();
}

bool ZNoticeOutbox::Queue(platform::WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) {
  {
    std::lock_guard guard(m_Lock);
    if (m_Stop || m_Unreachable.count(PidOf(hwnd)) || m_Queue.size() >= kMaxQueuedNotices) return false;
    m_Queue.push_back(Notice{hwnd, msg, wParam, lParam});
    if (t_Holding == this) return true;  // SendHeld posts it
  }
  m_Wake.notify_all();
  return true;
}

void ZNoticeOutbox::ClearUnreachable(uint32_t pid) {
  std::lock_guard guard(m_Lock);
  m_Unreachable.erase(pid);
}

void ZNoticeOutbox::Drain() {
  std::unique_lock guard(m_Lock);
  m_Wake.wait(guard, [&] { return m_Stop || (m_Queue.empty() && !m_Busy); });
}

void ZNoticeOutbox::Hold() {
  if (t_HoldDepth++ > 0) return;
  std::lock_guard guard(m_Lock);
  ++m_Holders;
  t_Holding = this;
}

void ZNoticeOutbox::Release() {
  {
    std::lock_guard guard(m_Lock);
    if (t_Holding != this) return;
    t_Holding = nullptr;
    --m_Holders;
  }
  m_Wake.notify_all();
}

void ZNoticeOutbox::SendHeld() {
  if (t_HoldDepth == 0 || --t_HoldDepth > 0) return;
  std::unique_lock guard(m_Lock);
  if (t_Holding != this) return;  // released: the outbox's thread has them
  t_Holding = nullptr;
  --m_Holders;
  // Another post under way keeps the order: the outbox's thread follows it.
  if (!m_Busy && !m_Stop) {
    // What was queued until now, this thread's notices the last of it.
    for (size_t n = m_Queue.size(); n > 0 && !m_Queue.empty() && !m_Stop; --n) {
      m_Busy = true;
      PostOldest(guard);
      m_Busy = false;
    }
  }
  guard.unlock();
  m_Wake.notify_all();
}

void ZNoticeOutbox::PostOldest(std::unique_lock<std::mutex>& guard) {
  const Notice n = m_Queue.front();
  m_Queue.pop_front();
  guard.unlock();
  const bool delivered = platform::PostMessage(n.hwnd, n.msg, n.wParam, n.lParam);
  guard.lock();
  if (!delivered && !m_Unreachable.count(PidOf(n.hwnd))) {
    m_Unreachable.insert(PidOf(n.hwnd));
    std::erase_if(m_Queue, [&](const Notice& q) { return PidOf(q.hwnd) == PidOf(n.hwnd); });
    guard.unlock();
    foundation::LogFile().WriteLog("Wintab notice to window " + std::to_string(n.hwnd) +
                                   " not delivered; its notices are dropped until it asks again");
    guard.lock();
  }
}

void ZNoticeOutbox::Run() {
  std::unique_lock guard(m_Lock);
  for (;;) {
    // While a thread holds notices it posts them itself, unless it is busy.
    m_Wake.wait(guard, [&] { return m_Stop || (!m_Queue.empty() && !m_Busy && m_Holders == 0); });
    if (m_Stop) return;
    m_Busy = true;
    PostOldest(guard);
    m_Busy = false;
    m_Wake.notify_all();
  }
}

}  // namespace penhost::wintab
