/*
 * Remembers one monitor window in an atomic handle and passes traces to it through a bounded queue
 * that a single thread empties. FindMonitorWnd must have found a window before SendToMonitor
 * accepts anything. Each trace carries its own copy of the text and the handle known when it was
 * queued, so a later search does not redirect it.
 */
#include "penhost/wintab/monitor_feed.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/identity.h"
#include "platform/window/endpoint.h"
#include "platform/window/window.h"

namespace penhost {
namespace {

std::atomic<platform::WindowHandle> g_MonitorWnd{0};

// The queue of traces and the thread that sends them, one at a time, in order.
class MonitorQueue {
 public:
  ~MonitorQueue() {
    {
      std::lock_guard guard(m_Lock);
      m_Stop = true;
      // Waiting traces are discarded, so the join below waits at most for the send already under
      // way.
      m_Queue.clear();
    }
    m_Wake.notify_all();
    if (m_Thread.joinable()) m_Thread.join();
  }

  bool Push(platform::WindowHandle wnd, uint64_t kind, std::vector<uint8_t> bytes) {
    {
      std::lock_guard guard(m_Lock);
      if (m_Stop || m_Queue.size() >= kMaxQueuedTraces) return false;
      m_Queue.push_back(Trace{wnd, kind, std::move(bytes)});
      // Started under the lock, so two first pushes cannot both create the thread.
      if (!m_Thread.joinable()) m_Thread = std::thread([this] { Run(); });
    }
    m_Wake.notify_one();
    return true;
  }

 private:
  struct Trace {
    platform::WindowHandle wnd;
    uint64_t kind;
    std::vector<uint8_t> bytes;
  };

  void Run() {
    std::unique_lock guard(m_Lock);
    for (;;) {
      // The predicate also catches a push or stop signalled before this wait began.
      m_Wake.wait(guard, [&] { return m_Stop || !m_Queue.empty(); });
      if (m_Stop) return;
      Trace trace = std::move(m_Queue.front());
      m_Queue.pop_front();
      // The trace has left the queue, so Push can take the lock during a slow send.
      guard.unlock();
      (void)platform::SendCopyData(trace.wnd, 0, trace.kind, trace.bytes, kMonitorSendTimeoutMs);
      guard.lock();
    }
  }

  std::mutex m_Lock;  // guards the fields below
  std::condition_variable m_Wake;
  std::deque<Trace> m_Queue;
  bool m_Stop = false;
  std::thread m_Thread;  // started with the first trace
};

MonitorQueue& Queue() {
  static MonitorQueue queue;
  return queue;
}

}  // namespace

void FindMonitorWnd() {
  if (platform::IsWindow(g_MonitorWnd.load())) return;
  g_MonitorWnd = platform::FindWindowByProp(foundation::kPropWinTabMonitor, foundation::kSuiteMarker);
}

platform::WindowHandle MonitorWnd() { return g_MonitorWnd.load(); }

bool SendToMonitor(uint64_t kind, std::string_view text, bool withNul) {
  const platform::WindowHandle wnd = g_MonitorWnd.load();
  if (!wnd) return false;
  std::vector<uint8_t> bytes(text.begin(), text.end());
  if (withNul) bytes.push_back(0);
  return Queue().Push(wnd, kind, std::move(bytes));
}

bool SendTextToMonitor(std::string_view text) {
  return SendToMonitor(foundation::kCopyKindTraceText, text, true);
}

}  // namespace penhost
