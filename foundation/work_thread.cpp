#include "foundation/work_thread.h"

#include <algorithm>

namespace foundation {

ZCmdPack ZCmdPack::InitJsonPack(const Json::Value& data) {
  ZCmdPack pack(101);
  pack.jsData = data;
  return pack;
}

bool ZCmdPack::operator==(const ZCmdPack& other) const {
  return nCmd == other.nCmd && nParam == other.nParam && nExtra1 == other.nExtra1 &&
         nExtra2 == other.nExtra2 && nExtra3 == other.nExtra3 && nExtra4 == other.nExtra4 &&
         jsData == other.jsData;
}

ZWorkThread::ZWorkThread(CPackHandle* handler) : m_Handler(handler) {}

ZWorkThread::~ZWorkThread() {
  Stop();
  std::lock_guard guard(m_QueueLock);
  m_Queue.clear();
}

void ZWorkThread::Start() {
  std::lock_guard guard(m_QueueLock);
  if (m_Running) return;
  m_Running = true;
  m_Thread = std::thread([this] { WorkLoop(); });
}

void ZWorkThread::Stop() {
  {
    std::lock_guard guard(m_QueueLock);
    if (!m_Running) return;
    m_StopSet = true;
    m_Signal.notify_all();
  }
  // A handler that stops its own worker only raises the flag: the loop ends
  // when the handler returns, and the owner joins the thread later.
  if (m_Thread.get_id() == std::this_thread::get_id()) return;
  if (m_Thread.joinable()) m_Thread.join();
  std::lock_guard guard(m_QueueLock);
  m_StopSet = false;
  m_Running = false;
}

bool ZWorkThread::IsRunning() const {
  std::lock_guard guard(m_QueueLock);
  return m_Running;
}

bool ZWorkThread::PostCmd(const ZCmdPack& pack) {
  std::lock_guard guard(m_QueueLock);
  if (!m_Running || m_Count >= kMaxPending) return false;
  m_Queue.push_back(pack);
  ++m_Count;
  m_Signal.notify_one();
  return true;
}

bool ZWorkThread::PostCmdUnique(const ZCmdPack& pack,
                                const std::function<bool(const ZCmdPack&, const ZCmdPack&)>& replaces) {
  std::lock_guard guard(m_QueueLock);
  if (!m_Running) return false;
  if (replaces) {
    m_Queue.erase(std::remove_if(m_Queue.begin(), m_Queue.end(),
                                 [&](const ZCmdPack& queued) { return replaces(pack, queued); }),
                  m_Queue.end());
  }
  bool sameKindQueued = std::any_of(m_Queue.begin(), m_Queue.end(),
                                    [&](const ZCmdPack& queued) { return queued.nCmd == pack.nCmd; });
  if (!sameKindQueued && m_Count < kMaxPending) {
    m_Queue.push_back(pack);
    ++m_Count;
    m_Signal.notify_one();
  }
  return true;
}

bool ZWorkThread::HasCmd(const ZCmdPack& pack, bool includeCurrent) const {
  std::lock_guard guard(m_QueueLock);
  if (std::find(m_Queue.begin(), m_Queue.end(), pack) != m_Queue.end()) return true;
  if (!includeCurrent) return false;
  std::lock_guard current(m_CurrentLock);
  return m_Current == pack;
}

size_t ZWorkThread::PendingCount() const {
  std::lock_guard guard(m_QueueLock);
  return m_Queue.size();
}

ZWorkThread::WaitResult ZWorkThread::WaitPopCmd(ZCmdPack& out) {
  std::unique_lock guard(m_QueueLock);
  m_Signal.wait(guard, [&] { return m_StopSet || m_Count > 0; });
  if (m_StopSet) return kStopped;
  --m_Count;
  if (m_Queue.empty()) return kNothing;
  out = std::move(m_Queue.front());
  m_Queue.pop_front();
  return kPopped;
}

void ZWorkThread::WorkLoop() {
  ZCmdPack pack;
  WaitResult r = WaitPopCmd(pack);
  while (r != kStopped) {
    {
      std::lock_guard guard(m_CurrentLock);
      m_Current = pack;
    }
    if (r == kPopped && m_Handler) m_Handler->HandlePack(pack);
    {
      std::lock_guard guard(m_CurrentLock);
      m_Current.nCmd = -1;
    }
    r = WaitPopCmd(pack);
  }
}

}  // namespace foundation
