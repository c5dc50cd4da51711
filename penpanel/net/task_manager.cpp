/*
 * Runs queued functions on a pool of threads and keeps the results of tracked tasks. AddTask puts
 * a task in the queue and releases the semaphore; a thread's run gets it through TakeTask, calls
 * the function and, for a tracked task, reports to OnTaskDone, which stores the changed parameters
 * and calls the notifier. WaitTask reads that store. Stop ends the threads but leaves queue and
 * store alone until Clear.
 */
#include "penpanel/net/task_manager.h"

#include <QMutexLocker>

namespace penpanel {

namespace {

std::atomic<int64_t> g_NextTaskId{kFirstTaskId};

int64_t NextTaskId() {
  int64_t id = g_NextTaskId.load();
  // A failed exchange loads the current value into id. If two threads both read 100, one stores
  // 101 and returns 100; the other retries with 101 and returns that.
  while (!g_NextTaskId.compare_exchange_weak(id, id + 1)) {
  }
  return id;
}

}  // namespace

Json::Value sTaskID::ToJson() const {
  Json::Value v(Json::objectValue);
  v["nTaskID"] = Json::Int64(nTaskID);
  return v;
}

void sTaskID::FromJson(const Json::Value& json) {
  // Other input gives 0, an id no task has, as ids start at 100. The test for an object comes
  // first because JsonCpp does not allow a lookup by name in an array or a number.
  nTaskID = json.isObject() && json["nTaskID"].isInt64() ? json["nTaskID"].asInt64() : 0;
}

ZTaskThread::~ZTaskThread() { Stop(); }

void ZTaskThread::Start() {
  m_Stop = false;
  start(QThread::InheritPriority);
}

void ZTaskThread::Stop() {
  m_Stop = true;
  // The thread runs no event loop of its own; quitting would only end the
  // local loop its task waits in. Its task ends by itself (or is cancelled).
  wait();
}

void ZTaskThread::run() {
  while (!m_Stop) {
    Json::Value task;
    if (m_Manager.TakeTask(task) == 2) break;
    // A wake-up can find the queue empty, for instance after RemoveTask took the entry but not its
    // semaphore count; the task is then still null.
    if (!task.isObject()) continue;
    // Turns the number stored by AddTask back into the function pointer, which has a meaning only
    // within this process.
    const auto func = reinterpret_cast<TaskFunc>(static_cast<intptr_t>(task["Func"].asInt64()));
    Json::Value param = task["Param"];
    const int64_t id = task["TaskID"].asInt64();
    if (func) func(param);
    // Only tracked tasks have this member. The function may have changed param in place, and that
    // becomes the task's result; an untracked result is dropped.
    if (task.isMember("Finished")) {
      task["Param"] = param;
      task["Finished"] = true;
      m_Manager.OnTaskDone(id, task);
    }
  }
}

ZTaskManager::~ZTaskManager() {
  Stop();
  Clear();
}

void ZTaskManager::Start(int threadCount) {
  if (!m_Threads.empty()) return;
  m_Stop = false;
  // Start(0) still makes one thread. With threads already there the call has returned above,
  // whatever count it asked for.
  for (int i = 0; i < std::max(threadCount, 1); ++i) {
    m_Threads.push_back(std::make_unique<ZTaskThread>(*this));
    m_Threads.back()->Start();
  }
}

int64_t ZTaskManager::AddTask(TaskFunc func, const Json::Value& param, bool track) {
  if (!func) return 0;
  const int64_t id = NextTaskId();
  Json::Value task(Json::objectValue);
  task["Func"] = Json::Int64(reinterpret_cast<intptr_t>(func));
  task["Param"] = param;
  task["TaskID"] = Json::Int64(id);
  task["TaskManager"] = Json::Int64(reinterpret_cast<intptr_t>(this));
  if (track) {
    task["Finished"] = false;
    QMutexLocker lock(&m_MapMutex);
    // Entered before the task is queued: a quick thread could otherwise store the finished task
    // first, and this line would set it back to unfinished.
    m_Tracked[id] = task;
  }
  {
    QMutexLocker lock(&m_QueueMutex);
    m_Queue.push_back(task);
  }
  // Released after the push, so the woken thread finds the entry.
  m_Wake.release();
  return id;
}

int ZTaskManager::TakeTask(Json::Value& task) {
  m_Wake.acquire();
  if (m_Stop) return 2;
  QMutexLocker lock(&m_QueueMutex);
  if (!m_Queue.empty()) {
    task = std::move(m_Queue.front());
    m_Queue.erase(m_Queue.begin());
  }
  return 0;
}

void ZTaskManager::OnTaskDone(int64_t taskId, const Json::Value& task) {
  ITaskNotify* notify = nullptr;
  {
    QMutexLocker lock(&m_MapMutex);
    m_Tracked[taskId] = task;
    notify = m_Notify;
  }
  // Called in the worker thread after the lock is released, so the notifier may use WaitTask or
  // SetNotify, which lock the same non-recursive mutex. The stored task is already marked finished
  // by then.
  if (notify) notify->OnTaskFinished(taskId, task["Param"]);
}

void ZTaskManager::RemoveTask(int64_t taskId) {
  QMutexLocker lock(&m_QueueMutex);
  for (auto it = m_Queue.begin(); it != m_Queue.end(); ++it) {
    // Searches the queue alone: a task that a thread has already taken runs on and stays tracked.
    if ((*it)["TaskID"].asInt64() != taskId) continue;
    m_Queue.erase(it);
    QMutexLocker mapLock(&m_MapMutex);
    m_Tracked.erase(taskId);
    return;
  }
}

bool ZTaskManager::WaitTask(int64_t taskId, Json::Value& task, bool erase) {
  for (;;) {
    {
      QMutexLocker lock(&m_MapMutex);
      auto it = m_Tracked.find(taskId);
      // RemoveTask or Clear can drop the entry during the wait, which also ends it with false.
      if (it == m_Tracked.end()) return false;
      task = it->second;
      if (task["Finished"].asBool()) {
        if (erase) m_Tracked.erase(it);
        return true;
      }
    }
    QThread::sleep(1);
  }
}

void ZTaskManager::SetNotify(ITaskNotify* notify) {
  QMutexLocker lock(&m_MapMutex);
  m_Notify = notify;
}

void ZTaskManager::Stop() {
  m_Stop = true;
  // The flag is set first, so a woken TakeTask returns 2. Four threads get five counts; each uses
  // at most one to leave, and a thread inside a task finishes that task before it ends.
  m_Wake.release(static_cast<int>(m_Threads.size()) + 1);
  for (auto& thread : m_Threads) thread->Stop();
  m_Threads.clear();
}

void ZTaskManager::Clear() {
  {
    QMutexLocker lock(&m_QueueMutex);
    m_Queue.clear();
  }
  QMutexLocker lock(&m_MapMutex);
  m_Tracked.clear();
}

}  // namespace penpanel
