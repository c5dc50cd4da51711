#pragma once
// Template part of work_thread.h.

#include "platform/core/clock.h"

namespace foundation {

template <class T>
bool ZPtrQueue<T>::Push(std::unique_ptr<T> item) {
  if (!item) return false;
  std::lock_guard guard(m_Lock);
  m_Items.push_back(std::move(item));
  if (m_Count < ZWorkThread::kMaxPending) ++m_Count;
  m_Signal.notify_one();
  return true;
}

template <class T>
typename ZPtrQueue<T>::PopResult ZPtrQueue<T>::Pop(std::unique_ptr<T>& out) {
  platform::IClock& clock = platform::Clock();
  std::unique_lock guard(m_Lock);
  const uint64_t deadline = clock.TickMs() + kPopWaitMs;
  while (!m_StopSet && m_Count == 0) {
    uint64_t now = clock.TickMs();
    if (now >= deadline) return kTimeout;
    clock.WaitFor(m_Signal, guard, static_cast<uint32_t>(deadline - now));
  }
  if (m_StopSet) return kStopped;
  --m_Count;
  if (m_Items.empty()) return kEmpty;
  out = std::move(m_Items.front());
  m_Items.pop_front();
  return kPopped;
}

template <class T>
void ZPtrQueue<T>::Stop() {
  std::lock_guard guard(m_Lock);
  m_Items.clear();
  m_StopSet = true;
  m_Signal.notify_all();
}

template <class T>
void ZPtrQueue<T>::Reset() {
  std::lock_guard guard(m_Lock);
  m_Items.clear();
  m_Count = 0;
  m_StopSet = false;
}

}  // namespace foundation
