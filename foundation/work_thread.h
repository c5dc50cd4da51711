#pragma once
// The command worker: a thread with a first-in first-out queue of command
// records and one handler that runs each record on that thread (ZPackThread
// over this record). A worker has no thread until Start; posts to a worker
// without a thread are refused.

#include <json/value.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/pack_thread.h"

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

extern template class ZPackThread<ZCmdPack, CPackHandle>;

class ZWorkThread : public ZPackThread<ZCmdPack, CPackHandle> {
 public:
  static constexpr int kMaxPending = 10000;

  explicit ZWorkThread(CPackHandle* handler = nullptr)
      : ZPackThread(handler, kMaxPending, ZCmdPack(-1)) {}

  void SetPriority(int priority) { m_Priority = priority; }

  bool HasCmd(const ZCmdPack& pack, bool includeCurrent) const {
    return HasMatch([&](const ZCmdPack& other) { return other == pack; }, includeCurrent);
  }

 private:
  int m_Priority = 0;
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
