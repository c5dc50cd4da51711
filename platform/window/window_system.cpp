#include "platform/window/window_system.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>

#include "platform/window/endpoint_files.h"

namespace platform::window_detail {

SentMessage::SentMessage(const Msg& msg, Answerer answer) : m_Msg(msg), m_Answer(std::move(answer)) {}

SentMessage::~SentMessage() { Answer(false, 0); }

void SentMessage::SetCopyData(uint64_t dwData, std::vector<uint8_t> bytes, uint32_t senderPid) {
  m_HasCopy = true;
  m_Bytes = std::move(bytes);
  m_Copy.dwData = dwData;
  m_Copy.cbData = static_cast<uint32_t>(m_Bytes.size());
  m_Copy.lpData = m_Bytes.empty() ? nullptr : m_Bytes.data();
  m_Copy.senderPid = senderPid;
}

void SentMessage::Answer(bool delivered, int64_t result) {
  if (m_Answered.exchange(true)) return;
  if (m_Answer) m_Answer(delivered, result);
  m_Answer = nullptr;
}

int64_t SentMessage::ProcLParam() const {
  return m_HasCopy ? reinterpret_cast<int64_t>(&m_Copy) : m_Msg.lParam;
}

WindowSystem& WindowSystem::Get() {
  // Never destroyed: threads may still post while the process exits.
  static WindowSystem* system = new WindowSystem;
  return *system;
}

std::shared_ptr<WindowRec> WindowSystem::Find(WindowHandle hwnd) {
  std::lock_guard guard(lock);
  auto it = windows.find(hwnd);
  return it == windows.end() ? nullptr : it->second;
}

bool WindowSystem::DeliverToOwner(const std::shared_ptr<SentMessage>& sent) {
  std::lock_guard guard(lock);
  auto it = windows.find(sent->message().hwnd);
  if (it == windows.end()) return false;
  ThreadQueue& queue = *it->second->queue;
  std::lock_guard queueGuard(queue.lock);
  if (queue.closed) return false;
  queue.sent.push_back(sent);
  queue.wake.notify_all();
  return true;
}

void WindowSystem::CloseQueue(const std::shared_ptr<ThreadQueue>& queue) {
  std::vector<std::shared_ptr<Endpoint>> endpoints;
  std::deque<std::shared_ptr<SentMessage>> unanswered;
  {
    std::lock_guard guard(lock);
    for (auto it = windows.begin(); it != windows.end();) {
      if (it->second->queue == queue) {
        if (it->second->endpoint) endpoints.push_back(std::move(it->second->endpoint));
        it = windows.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = timerOwners.begin(); it != timerOwners.end();) {
      it = it->second == queue ? timerOwners.erase(it) : std::next(it);
    }
    std::lock_guard queueGuard(queue->lock);
    queue->closed = true;
    queue->timers.clear();
    queue->posted.clear();
    unanswered.swap(queue->sent);
  }
  for (auto& sent : unanswered) sent->Answer(false, 0);
  // endpoints and their files go here, outside the locks
}

namespace {

thread_local bool t_QueueGone = false;  // trivially destructible: readable at any point of thread exit

// Closes the thread's queue when the thread ends.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue = std::make_shared<ThreadQueue>();
  ~QueueHolder() {
    WindowSystem::Get().CloseQueue(queue);
    t_QueueGone = true;
  }
};

// What a thread sees once its own queue is gone (late calls from destructors
// of statics): a closed queue that owns nothing.
const std::shared_ptr<ThreadQueue>& GoneQueue() {
  static auto* gone = new std::shared_ptr<ThreadQueue>([] {
    auto q = std::make_shared<ThreadQueue>();
    q->closed = true;
    return q;
  }());
  return *gone;
}

thread_local std::vector<SentMessage*> t_Running;  // sent messages whose procedure runs now

}  // namespace

const std::shared_ptr<ThreadQueue>& CurrentQueue() {
  if (t_QueueGone) return GoneQueue();
  thread_local QueueHolder holder;
  return holder.queue;
}

namespace {

// This process's id, asked once (every message asks whose window it is); a
// forked child asks again.
std::atomic<uint32_t> g_OwnPid{0};

uint32_t OwnPid() {
  uint32_t pid = g_OwnPid.load(std::memory_order_relaxed);
  if (pid == 0) {
    static const int forgetInChild = pthread_atfork(nullptr, nullptr, [] { g_OwnPid.store(0); });
    (void)forgetInChild;
    pid = static_cast<uint32_t>(getpid());
    g_OwnPid.store(pid, std::memory_order_relaxed);
  }
  return pid;
}

}  // namespace

bool IsLocalHandle(WindowHandle hwnd) { return hwnd != 0 && (hwnd >> 32) == OwnPid(); }

void ClearCopyDataHook(const std::shared_ptr<CopyDataHook>& hook) {
  if (!hook) return;
  std::lock_guard guard(hook->lock);
  hook->handler = nullptr;
}

void RunSent(SentMessage& sent) {
  const Msg& m = sent.message();
  auto window = WindowSystem::Get().Find(m.hwnd);
  if (!window || window->queue != CurrentQueue()) {
    sent.Answer(false, 0);
    return;
  }
  t_Running.push_back(&sent);
  const int64_t result = window->proc(m.hwnd, m.message, m.wParam, sent.ProcLParam());
  t_Running.pop_back();
  sent.Answer(true, result);
}

bool ReplyCurrentSent(int64_t result) {
  if (t_Running.empty()) return false;
  t_Running.back()->Answer(true, result);
  return true;
}

Deadline DeadlineAfter(uint32_t timeoutMs) {
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
}

}  // namespace platform::window_detail
