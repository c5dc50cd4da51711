#pragma once
// ZPackThread: a thread with a first-in first-out queue of command records and
// one handler that runs each record on that thread, for any record type. A
// worker has no thread until Start; posts to a worker without a thread are
// refused. Foundation's ZWorkThread and Penpanel's are this worker over their
// own records.
//
// Pack: a copyable record with an integer nCmd. Handle: a class with
// HandlePack taking the popped record (as Pack& or const Pack&).

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace foundation {

// Lock order: the queue lock and the current-record lock are never held
// together except in HasMatch (queue lock, then current-record lock).
template <class Pack, class Handle>
class ZPackThread {
 public:
  enum WaitResult { kPopped = 0, kNothing = 1, kStopped = 2 };
  using Replaces = std::function<bool(const Pack&, const Pack&)>;

  // At most `maxPending` records wait at once (later posts are refused);
  // `idle` is the current record until the loop first woke, a record
  // numbered -1 afterwards whenever none is in hand.
  ZPackThread(Handle* handler, int maxPending, Pack idle)
      : m_Handler(handler), m_MaxPending(maxPending), m_Current(std::move(idle)) {}
  // Stops; the queued records are dropped unhandled. The handler is not deleted.
  ~ZPackThread();
  ZPackThread(const ZPackThread&) = delete;
  ZPackThread& operator=(const ZPackThread&) = delete;

  void SetHandler(Handle* handler) { m_Handler.store(handler); }
  // Sets the handler only when none is set yet.
  void SetHandlerOnce(Handle* handler) {
    Handle* none = nullptr;
    m_Handler.compare_exchange_strong(none, handler);
  }

  void Start();
  // Waits for the record in hand to finish; queued records stay for a later
  // Start. False only when the worker's own handler asks: the loop then ends
  // when the handler returns, and the owner joins the thread later.
  bool Stop();
  bool IsRunning() const;

  bool PostCmd(const Pack& pack);
  // Removes every queued record the predicate (new, queued) matches; then drops
  // the new record when one with its nCmd is still queued, else appends it.
  // False only when the worker is not running.
  bool PostCmdUnique(const Pack& pack, const Replaces& replaces);
  // True when `match` holds for a queued record or, with `includeCurrent`, for
  // the one in hand.
  template <class Match>
  bool HasMatch(const Match& match, bool includeCurrent) const;
  // Empties the queue; the loop still wakes once for each record it held.
  void ClearCmds();
  size_t PendingCount() const;
  Pack CurrentCmd() const;

  WaitResult WaitPopCmd(Pack& out);

 private:
  void WorkLoop();

  std::atomic<Handle*> m_Handler;  // not owned
  const int m_MaxPending;

  mutable std::mutex m_QueueLock;
  std::condition_variable m_Signal;
  std::deque<Pack> m_Queue;
  int m_Count = 0;  // the semaphore: raised per queued record
  bool m_StopSet = false;
  bool m_Running = false;

  mutable std::mutex m_CurrentLock;
  Pack m_Current;

  std::thread m_Thread;
};

template <class Pack, class Handle>
ZPackThread<Pack, Handle>::~ZPackThread() {
  Stop();
  std::lock_guard guard(m_QueueLock);
  m_Queue.clear();
}

template <class Pack, class Handle>
void ZPackThread<Pack, Handle>::Start() {
  std::lock_guard guard(m_QueueLock);
  if (m_Running) return;
  m_Running = true;
  m_Thread = std::thread([this] { WorkLoop(); });
}

template <class Pack, class Handle>
bool ZPackThread<Pack, Handle>::Stop() {
  {
    std::lock_guard guard(m_QueueLock);
    if (!m_Running) return true;
    m_StopSet = true;
    m_Signal.notify_all();
  }
  if (m_Thread.get_id() == std::this_thread::get_id()) return false;
  if (m_Thread.joinable()) m_Thread.join();
  std::lock_guard guard(m_QueueLock);
  m_StopSet = false;
  m_Running = false;
  return true;
}

template <class Pack, class Handle>
bool ZPackThread<Pack, Handle>::IsRunning() const {
  std::lock_guard guard(m_QueueLock);
  return m_Running;
}

template <class Pack, class Handle>
bool ZPackThread<Pack, Handle>::PostCmd(const Pack& pack) {
  std::lock_guard guard(m_QueueLock);
  if (!m_Running || m_Count >= m_MaxPending) return false;
  m_Queue.push_back(pack);
  ++m_Count;
  m_Signal.notify_one();
  return true;
}

template <class Pack, class Handle>
bool ZPackThread<Pack, Handle>::PostCmdUnique(const Pack& pack, const Replaces& replaces) {
  std::lock_guard guard(m_QueueLock);
  if (!m_Running) return false;
  if (replaces) {
    m_Queue.erase(std::remove_if(m_Queue.begin(), m_Queue.end(),
                                 [&](const Pack& queued) { return replaces(pack, queued); }),
                  m_Queue.end());
  }
  bool sameKindQueued =
      std::any_of(m_Queue.begin(), m_Queue.end(), [&](const Pack& queued) { return queued.nCmd == pack.nCmd; });
  if (!sameKindQueued && m_Count < m_MaxPending) {
    m_Queue.push_back(pack);
    ++m_Count;
    m_Signal.notify_one();
  }
  return true;
}

template <class Pack, class Handle>
template <class Match>
bool ZPackThread<Pack, Handle>::HasMatch(const Match& match, bool includeCurrent) const {
  std::lock_guard guard(m_QueueLock);
  if (std::any_of(m_Queue.begin(), m_Queue.end(), match)) return true;
  if (!includeCurrent) return false;
  std::lock_guard current(m_CurrentLock);
  return match(m_Current);
}

template <class Pack, class Handle>
void ZPackThread<Pack, Handle>::ClearCmds() {
  std::lock_guard guard(m_QueueLock);
  m_Queue.clear();
}

template <class Pack, class Handle>
size_t ZPackThread<Pack, Handle>::PendingCount() const {
  std::lock_guard guard(m_QueueLock);
  return m_Queue.size();
}

template <class Pack, class Handle>
Pack ZPackThread<Pack, Handle>::CurrentCmd() const {
  std::lock_guard guard(m_CurrentLock);
  return m_Current;
}

template <class Pack, class Handle>
typename ZPackThread<Pack, Handle>::WaitResult ZPackThread<Pack, Handle>::WaitPopCmd(Pack& out) {
  std::unique_lock guard(m_QueueLock);
  m_Signal.wait(guard, [&] { return m_StopSet || m_Count > 0; });
  if (m_StopSet) return kStopped;
  --m_Count;
  if (m_Queue.empty()) return kNothing;
  out = std::move(m_Queue.front());
  m_Queue.pop_front();
  return kPopped;
}

template <class Pack, class Handle>
void ZPackThread<Pack, Handle>::WorkLoop() {
  Pack pack;
  for (WaitResult r = WaitPopCmd(pack); r != kStopped; r = WaitPopCmd(pack)) {
    if (r == kPopped) {
      {
        std::lock_guard guard(m_CurrentLock);
        m_Current = pack;
      }
      if (Handle* handler = m_Handler.load()) handler->HandlePack(pack);
    }
    std::lock_guard guard(m_CurrentLock);
    m_Current.nCmd = -1;
  }
}

}  // namespace foundation
