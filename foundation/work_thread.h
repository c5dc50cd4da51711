#pragma once
// The command worker: a thread with a first-in first-out queue of command
// records and one handler that runs each record on that thread. A worker has
// no thread until Start; posts to a worker without a thread are refused.

#include <json/value.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace foundation {

struct ZCmdPack {
  int32_t nCmd = 0;  // -1 in the current record: nothing is being handled
  Json::Value jsData;
  int64_t nParam = 0;
  int32_t nExtra1 = 0, nExtra2 = 0, nExtra3 = 0, nExtra4 = 0;
  std::string strText;

  ZCmdPack() = default;
  explicit ZCmdPack(int32_t cmd) : nCmd(cmd) {}
  // The key-group display record: command 101 carrying a copy of `data`.
  static ZCmdPack InitJsonPack(const Json::Value& data);

  // strText does not take part in equality.
  bool operator==(const ZCmdPack& other) const;
};

class CPackHandle {
 public:
  virtual ~CPackHandle() = default;
  virtual void HandlePack(const ZCmdPack& pack) = 0;
};

// Lock order: the queue lock and the current-record lock are never held
// together except in HasCmd (queue lock, then current-record lock).
class ZWorkThread {
 public:
  static constexpr int kMaxPending = 10000;

  enum WaitResult { kPopped = 0, kNothing = 1, kStopped = 2 };

  explicit ZWorkThread(CPackHandle* handler = nullptr);
  ~ZWorkThread();
  ZWorkThread(const ZWorkThread&) = delete;
  ZWorkThread& operator=(const ZWorkThread&) = delete;

  void SetHandler(CPackHandle* handler) { m_Handler = handler; }
  void SetPriority(int priority) { m_Priority = priority; }

  void Start();
  // Waits for the record in hand to finish; queued records stay for a later Start.
  void Stop();
  bool IsRunning() const;

  bool PostCmd(const ZCmdPack& pack);
  // Removes every queued record the predicate (new, queued) matches; then drops
  // the new record when one with its nCmd is still queued, else appends it.
  bool PostCmdUnique(const ZCmdPack& pack,
                     const std::function<bool(const ZCmdPack&, const ZCmdPack&)>& replaces);
  bool HasCmd(const ZCmdPack& pack, bool includeCurrent) const;
  size_t PendingCount() const;

  WaitResult WaitPopCmd(ZCmdPack& out);

 private:
  void WorkLoop();

  CPackHandle* m_Handler;  // not owned
  int m_Priority = 0;

  mutable std::mutex m_QueueLock;
  std::condition_variable m_Signal;
  std::deque<ZCmdPack> m_Queue;
  int m_Count = 0;  // the semaphore: raised per queued record
  bool m_StopSet = false;
  bool m_Running = false;

  mutable std::mutex m_CurrentLock;
  ZCmdPack m_Current{-1};

  std::thread m_Thread;
};

// A blocking queue of owned objects, used for the Bluetooth LE pen data.
template <class T>
class ZPtrQueue {
 public:
  enum PopResult { kPopped = 0, kTimeout = 1, kStopped = 2, kEmpty = 3 };
  static constexpr uint32_t kPopWaitMs = 1000;

  bool Push(std::unique_ptr<T> item);
  // Waits up to kPopWaitMs of the process clock.
  PopResult Pop(std::unique_ptr<T>& out);
  // Empties the queue (the objects are freed) and wakes every waiter.
  void Stop();
  // Clears the stop state so the queue can be used again.
  void Reset();

 private:
  std::mutex m_Lock;
  std::condition_variable m_Signal;
  std::deque<std::unique_ptr<T>> m_Items;
  int m_Count = 0;
  bool m_StopSet = false;
};

}  // namespace foundation

#include "foundation/work_thread_inl.h"
