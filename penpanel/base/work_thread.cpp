/*
 * Runs posted commands one after another on a QThread. Posting puts a pack into a mutex-guarded
 * queue and releases the semaphore m_Wake; run() acquires it, takes the front pack and hands it to
 * the handler outside both locks. The pack being handled is kept under a second mutex, so that
 * HasCmd and GetCurPack can see it. Posting fails unless the thread is running, so Start comes
 * first.
 */
#include "penpanel/base/work_thread.h"

#include <QMutexLocker>

namespace penpanel {

ZWorkThread::ZWorkThread() = default;

ZWorkThread::~ZWorkThread() {
  Stop();
  ClearCmds();
}

void ZWorkThread::SetPackHandle(CPackHandle* handler) {
  // The exchange succeeds only while no handler is set: the first non-null handler stays and later
  // calls change nothing.
  CPackHandle* none = nullptr;
  m_Handler.compare_exchange_strong(none, handler);
}

bool ZWorkThread::Start() {
  if (!isRunning()) {
    m_Stop = false;
    start(QThread::InheritPriority);
  }
  return true;
}

bool ZWorkThread::Stop() {
  // The flag is set before the release, so that a thread woken from its wait finds it and leaves.
  m_Stop = true;
  m_Wake.release();
  return wait();
}

bool ZWorkThread::PostCmd(const ZCmdPack& pack) {
  if (!isRunning()) return false;
  {
    QMutexLocker lock(&m_QueueMutex);
    m_Queue.push_back(pack);
  }
  m_Wake.release();
  return true;
}

bool ZWorkThread::PostCmdUnique(const ZCmdPack& pack, const RemovePred& pred) {
  if (!isRunning()) return false;
  QMutexLocker lock(&m_QueueMutex);
  if (pred) {
    // Removing queued packs does not take back their semaphore permits; WaitPopCmd reports those
    // surplus wake-ups as 1.
    std::erase_if(m_Queue, [&](const ZCmdPack& queued) { return pred(pack, queued); });
  }
  for (const ZCmdPack& queued : m_Queue) {
    // A command with the same number is already waiting, which counts as posted: the older pack
    // stays and the new one is dropped.
    if (queued.nCmd == pack.nCmd) return true;
  }
  m_Queue.push_back(pack);
  m_Wake.release();
  return true;
}

bool ZWorkThread::HasCmd(const ZCmdPack& pack) {
  {
    QMutexLocker lock(&m_QueueMutex);
    for (const ZCmdPack& queued : m_Queue) {
      if (queued.IsSame(pack)) return true;
    }
  }
  QMutexLocker lock(&m_CurMutex);
  return m_CurPack.IsSame(pack);
}

void ZWorkThread::ClearCmds() {
  QMutexLocker lock(&m_QueueMutex);
  m_Queue.clear();
}

bool ZWorkThread::IsQueueEmpty() {
  QMutexLocker lock(&m_QueueMutex);
  return m_Queue.empty();
}

int ZWorkThread::GetCmdCount() {
  QMutexLocker lock(&m_QueueMutex);
  return static_cast<int>(m_Queue.size());
}

bool ZWorkThread::GetCurPack(ZCmdPack& out) {
  QMutexLocker lock(&m_CurMutex);
  out = m_CurPack;
  return true;
}

int ZWorkThread::WaitPopCmd(ZCmdPack& out) {
  if (m_Stop) return 2;
  m_Wake.acquire();
  // Checked again after the wait, since Stop wakes the thread without queueing anything.
  if (m_Stop) return 2;
  QMutexLocker lock(&m_QueueMutex);
  if (m_Queue.empty()) return 1;
  out = std::move(m_Queue.front());
  m_Queue.erase(m_Queue.begin());
  return 0;
}

void ZWorkThread::run() {
  if (m_Stop) return;
  do {
    ZCmdPack pack;
    const int r = WaitPopCmd(pack);
    if (r == 2) break;
    {
      QMutexLocker lock(&m_CurMutex);
      m_CurPack = pack;
    }
    if (r == 0) {
      if (CPackHandle* h = m_Handler.load()) h->HandlePack(pack);
    }
    QMutexLocker lock(&m_CurMutex);
    // Only the command number is reset to mark the thread idle; the other fields keep the last
    // pack's values.
    m_CurPack.nCmd = -1;
  } while (!m_Stop);
}

}  // namespace penpanel
