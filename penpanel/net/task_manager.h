#pragma once
// ZTaskManager, a small pool of ZTaskThreads running tasks given as JSON
// objects {"Func", "Param", "TaskID", "TaskManager"[, "Finished"]}. Task ids
// come from one process-wide counter starting at 100.
// Lock order: the queue mutex, then the tracked-task mutex.

#include <json/value.h>

#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace penpanel {

inline constexpr int64_t kFirstTaskId = 100;

using TaskFunc = void (*)(Json::Value& param);

class ITaskNotify {
 public:
  virtual ~ITaskNotify() = default;
  virtual void OnTaskFinished(int64_t taskId, const Json::Value& param) = 0;
};

struct sTaskID {
  int64_t nTaskID = 0;
  Json::Value ToJson() const;
  void FromJson(const Json::Value& json);
};

class ZTaskManager;

class ZTaskThread : public QThread {
 public:
  explicit ZTaskThread(ZTaskManager& manager) : m_Manager(manager) {}
  ~ZTaskThread() override;
  void Start();
  // Waits for the thread, also one still inside a task: it is never destroyed
  // while it runs.
  void Stop();

 protected:
  void run() override;

 private:
  ZTaskManager& m_Manager;
  std::atomic<bool> m_Stop{false};
};

class ZTaskManager {
 public:
  ZTaskManager() = default;
  ~ZTaskManager();  // Stop, then Clear

  void Start(int threadCount);
  // 0 (nothing queued) without a function.
  int64_t AddTask(TaskFunc func, const Json::Value& param, bool track);
  int TakeTask(Json::Value& task);  // 0, or 2 when stopping
  void OnTaskDone(int64_t taskId, const Json::Value& task);
  void RemoveTask(int64_t taskId);
  // Polls every second until the tracked task finished; false for an id not tracked.
  bool WaitTask(int64_t taskId, Json::Value& task, bool erase);
  void SetNotify(ITaskNotify* notify);
  void Stop();
  void Clear();

 private:
  std::atomic<bool> m_Stop{false};
  QSemaphore m_Wake{0};
  QMutex m_QueueMutex;  // guards m_Queue
  std::vector<Json::Value> m_Queue;
  std::vector<std::unique_ptr<ZTaskThread>> m_Threads;
  QMutex m_MapMutex;  // guards m_Tracked and m_Notify
  std::map<int64_t, Json::Value> m_Tracked;
  ITaskNotify* m_Notify = nullptr;
};

}  // namespace penpanel
