#include "penhost/wintab/notice_outbox.h"

#include "foundation/log_file.h"
#include "platform/window/message_loop.h"

namespace penhost::wintab {
namespace {

uint32_t PidOf(platform::WindowHandle hwnd) { return static_cast<uint32_t>(hwnd >> 32); }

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

void ZNoticeOutbox::Run() {
  std::unique_lock guard(m_Lock);
  for (;;) {
    m_Wake.wait(guard, [&] { return m_Stop || !m_Queue.empty(); });
    if (m_Stop) return;
    const Notice n = m_Queue.front();
    m_Queue.pop_front();
    m_Busy = true;
    guard.unlock();
    const bool delivered = platform::PostMessage(n.hwnd, n.msg, n.wParam, n.lParam);
    guard.lock();
    m_Busy = false;
    if (!delivered && !m_Unreachable.count(PidOf(n.hwnd))) {
      m_Unreachable.insert(PidOf(n.hwnd));
      std::erase_if(m_Queue, [&](const Notice& q) { return PidOf(q.hwnd) == PidOf(n.hwnd); });
      guard.unlock();
      foundation::LogFile().WriteLog("Wintab notice to window " + std::to_string(n.hwnd) +
                                     " not delivered; its notices are dropped until it asks again");
      guard.lock();
    }
    m_Wake.notify_all();
  }
}

}  // namespace penhost::wintab
