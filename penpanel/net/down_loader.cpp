/*
 * Keeps one item per address and runs its starts as tasks on a single task thread, while pause,
 * cancel and removal go straight to the item from the calling thread. An item belongs to a thread
 * only while a task runs it, and shared pointers keep it alive when it leaves the map during a
 * run. A finished item stays in the map until it is removed or the owner goes. ZSynDownObj needs
 * none of this and blocks its caller on one item of its own.
 */
#include "penpanel/net/down_loader.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/net/down_item.h"

#include <QThread>

#include <vector>

namespace penpanel {

namespace {

// Runs one start of an item on the calling task thread. Between runs an item
// belongs to no thread, so whichever task thread runs it next can take it.
template <class StartFn>
void RunItem(ZDownItem& item, StartFn start) {
  {
    // Keeps a pause or cancel from another thread from acting between the check and the move.
    std::lock_guard<std::mutex> lock(item.ThreadLock());
    if (item.thread() != QThread::currentThread()) {
      if (item.thread() != nullptr) return;  // runs elsewhere
      item.moveToThread(QThread::currentThread());
    }
  }
  // Continue returns kStartOk even for a failed start, so IsRunning has to agree before the wait;
  // otherwise HandleFinished reports the end.
  if (start() == kStartOk && item.IsRunning())
    item.WaitForReply();
  else
    item.HandleFinished();
  std::lock_guard<std::mutex> lock(item.ThreadLock());
  // Qt lets only the owning thread give an object away, so this has to happen here, before the
  // task ends.
  item.moveToThread(nullptr);
}

Json::Value TaskParam(const ZDownLoader* owner, const QString& url, const QString& path) {
  Json::Value param(Json::objectValue);
  param["DownLoader"] = Json::Int64(reinterpret_cast<intptr_t>(owner));
  param["Url"] = url.toStdString();
  param["SaveFullPath"] = path.toStdString();
  return param;
}

}  // namespace

ZDownLoader::ZDownLoader() {
  QString name = kDownLoaderLockPrefix + QString::number(reinterpret_cast<intptr_t>(this));
  m_Lock.Open(name, false);
  m_Tasks.SetNotify(this);
  m_Tasks.Start(1);
}

ZDownLoader::~ZDownLoader() {
  m_Tasks.Clear();
  // Collected first so that the cancels run outside m_Lock with the items still alive. They come
  // before Stop because a running task sits in WaitForReply until its transfer ends.
  std::vector<std::shared_ptr<ZDownItem>> items;
  {
    ZLockGuard guard(&m_Lock);
    for (auto& [url, item] : m_Items) items.push_back(item);
    m_Items.clear();
  }
  for (auto& item : items) item->RequestCancel();
  m_Tasks.Stop();
}

ZDownLoader* ZDownLoader::FromIdentity(int64_t identity) {
  return reinterpret_cast<ZDownLoader*>(static_cast<intptr_t>(identity));
}

bool ZDownLoader::AddTask(const QString& url, const QString& saveFullPath) {
  // The item is created when the task runs, not here. An address already in the map queues nothing
  // and still returns true.
  if (!FindItem(url)) m_Tasks.AddTask(&RunDownTask, TaskParam(this, url, saveFullPath), false);
  return true;
}

void ZDownLoader::RemoveTask(const QString& url) {
  std::shared_ptr<ZDownItem> item;
  {
    ZLockGuard guard(&m_Lock);
    auto it = m_Items.find(url);
    if (it == m_Items.end()) return;
    item = std::move(it->second);
    m_Items.erase(it);
  }
  // A running item ends its transfer; the task still holding it deletes it.
  item->RequestCancel();
}

std::shared_ptr<ZDownItem> ZDownLoader::FindItem(const QString& url) {
  ZLockGuard guard(&m_Lock);
  auto it = m_Items.find(url);
  return it == m_Items.end() ? nullptr : it->second;
}

std::shared_ptr<ZDownItem> ZDownLoader::GetOrCreateItem(const QString& url) {
  ZLockGuard guard(&m_Lock);
  // FindItem takes m_Lock a second time, so the lock has to let its holder in again.
  if (auto found = FindItem(url)) return found;
  auto item = std::make_shared<ZDownItem>();
  item->moveToThread(nullptr);
  m_Items[url] = item;
  return item;
}

bool ZDownLoader::GetTaskInfo(const QString& url, sDownInfo& out) {
  auto item = FindItem(url);
  if (!item) return false;
  out = item->GetInfo();
  return true;
}

bool ZDownLoader::ContinueTask(const QString& url) {
  auto item = FindItem(url);
  if (!item) return false;
  // A true result only says that the address is known; a running item is left alone and nothing is
  // queued.
  if (!item->IsRunning()) m_Tasks.AddTask(&RunContinueTask, TaskParam(this, url, QString()), false);
  return true;
}

bool ZDownLoader::PauseTask(const QString& url) {
  auto item = FindItem(url);
  if (!item) return false;
  item->RequestPause();
  return true;
}

bool ZDownLoader::CancelTask(const QString& url) {
  auto item = FindItem(url);
  if (!item) return false;
  item->RequestCancel();
  return true;
}

void ZDownLoader::OnTaskFinished(int64_t, const Json::Value&) {}

namespace {
ServiceSlot<ZDownLoader> g_DownLoader("the downloader");
}  // namespace

void InstallDownLoader(ZDownLoader* owner) { g_DownLoader.Install(owner); }

ZDownLoader& TheDownLoader() { return g_DownLoader.Get(); }

void RunDownTask(Json::Value& param) {
  ZDownLoader* owner = ZDownLoader::FromIdentity(param["DownLoader"].asInt64());
  const QString url = QString::fromStdString(param["Url"].asString());
  const QString path = QString::fromStdString(param["SaveFullPath"].asString());
  std::shared_ptr<ZDownItem> item = owner->GetOrCreateItem(url);
  RunItem(*item, [&] { return item->Start(sDownInfo(url, path)); });
}

void RunContinueTask(Json::Value& param) {
  ZDownLoader* owner = ZDownLoader::FromIdentity(param["DownLoader"].asInt64());
  std::shared_ptr<ZDownItem> item = owner->FindItem(QString::fromStdString(param["Url"].asString()));
  // The address can be removed between queueing and running.
  if (!item) return;
  RunItem(*item, [&] { return item->Continue(); });
}

ZSynDownObj::ZSynDownObj() : m_Item(std::make_unique<ZDownItem>()) {}

ZSynDownObj::~ZSynDownObj() = default;

sDownInfo ZSynDownObj::Download(const QString& url, const QString& saveFullPath, IDownItemNotify* notify) {
  // m_Notify stays set after the return, and posted messages may reach OnCmdMsg later, so the
  // receiver has to outlive them.
  m_Notify = notify;
  if (m_Item->Start(sDownInfo(url, saveFullPath)) != kStartOk)
    m_Item->HandleFinished();
  else
    m_Item->WaitForReply();
  return m_Item->GetInfo();
}

void ZSynDownObj::Cancel() { m_Item->RequestCancel(); }

void ZSynDownObj::OnCmdMsg(QString name, const CmdMsgParam& param) {
  // The identity that Post puts in nArg1 picks this item's messages out from those of other items.
  if (!m_Notify || param.nArg1 != m_Item->Identity()) return;
  sDownInfo info;
  // A payload that does not parse still notifies, with a blank record: sizes 0 and status not
  // started.
  if (!info.FromJson(param.jsParam)) info = sDownInfo();
  if (name == msg::MSG_ZDownItem_DownProgress)
    m_Notify->OnDownProgress(info);
  else if (name == msg::MSG_ZDownItem_DownFinished)
    m_Notify->OnDownFinished(info);
  else if (name == msg::MSG_ZDownItem_DownFail)
    m_Notify->OnDownFail(info);
}

}  // namespace penpanel
