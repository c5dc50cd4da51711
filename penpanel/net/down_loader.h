#pragma once
// ZDownLoader, the download owner: one ZDownItem per address, each download
// run as a task on the owner's one task thread, and pause, continue, cancel,
// look-up and removal by address from the GUI thread. ZSynDownObj runs one
// item on the caller's thread and relays its messages to a receiver.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/base/installed_service.h"
#include "penpanel/base/lock_obj.h"
#include "penpanel/net/down_info.h"
#include "penpanel/net/task_manager.h"

#include <QString>

#include <map>
#include <memory>

namespace penpanel {

class ZDownItem;

class IDownItemNotify {
 public:
  virtual ~IDownItemNotify() = default;
  virtual void OnDownProgress(const sDownInfo& info) = 0;
  virtual void OnDownFinished(const sDownInfo& info) = 0;
  virtual void OnDownFail(const sDownInfo& info) = 0;
};

inline constexpr const char* kDownLoaderLockPrefix = "Lock_ZDownLoader_";

class ZDownLoader : public ITaskNotify {
 public:
  ZDownLoader();
  // Cancels running downloads, then stops the task thread.
  ~ZDownLoader() override;

  bool AddTask(const QString& url, const QString& saveFullPath);  // true
  void RemoveTask(const QString& url);
  std::shared_ptr<ZDownItem> FindItem(const QString& url);
  bool GetTaskInfo(const QString& url, sDownInfo& out);
  bool ContinueTask(const QString& url);
  bool PauseTask(const QString& url);
  bool CancelTask(const QString& url);
  std::shared_ptr<ZDownItem> GetOrCreateItem(const QString& url);
  void OnTaskFinished(int64_t taskId, const Json::Value& param) override;

  static ZDownLoader* FromIdentity(int64_t identity);

 private:
  ZLockObj m_Lock;  // guards m_Items
  std::map<QString, std::shared_ptr<ZDownItem>> m_Items;
  ZTaskManager m_Tasks;
};

// The process-wide owner: the installed one (see installed_service.h).
void InstallDownLoader(ZDownLoader* owner);
ZDownLoader& TheDownLoader();
using InstalledDownLoader = ScopedService<ZDownLoader, &InstallDownLoader>;

// Task functions of the owner's thread.
void RunDownTask(Json::Value& param);
void RunContinueTask(Json::Value& param);

class ZSynDownObj : public ICmdMsgHandler {
 public:
  ZSynDownObj();
  ~ZSynDownObj() override;

  sDownInfo Download(const QString& url, const QString& saveFullPath, IDownItemNotify* notify);
  void Cancel();
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

 private:
  std::unique_ptr<ZDownItem> m_Item;
  IDownItemNotify* m_Notify = nullptr;
};

}  // namespace penpanel
