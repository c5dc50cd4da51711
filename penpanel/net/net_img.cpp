/*
 * Shows pictures from web addresses and keeps them in a folder that serves as cache.
 * ZNetImgUI::SetUrl loads the cached file or passes the address and cache path to the download
 * center, whose worker thread fetches to a temporary name, renames the file and posts a message.
 * Widgets receive that message in OnCmdMsg and load the file if the address is theirs. The file
 * name depends on the address, so widgets with the same address share one file.
 */
#include "penpanel/net/net_img.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/md5.h"
#include "penpanel/base/path_util.h"
#include "penpanel/net/down_item.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <filesystem>
#include <system_error>

namespace penpanel {

namespace {

QString DefaultNetImgDir() { return GetAppDir() + "/" + kNetImgFolderName; }

}  // namespace

void SetNetImgDir(const QString& folder) {
  const QString dir = !folder.isEmpty() && (IsDir(folder) || CreateDirRecursive(folder)) ? folder : DefaultNetImgDir();
  TheNetImgDownLoadCenter().SetFolder(dir);
}

QString GetNetImgDir() {
  // Copied once, so the test and the result concern the same value even when another thread sets
  // the folder in between.
  const QString dir = TheNetImgDownLoadCenter().Folder();
  return dir.isEmpty() ? DefaultNetImgDir() : dir;
}

bool IsAlnumText(const QString& text) {
  if (text.isEmpty()) return false;
  static const QString allowed = "0123456789abcdefghijklmnopqrstuvwxyz";
  // Lowering the text first lets JPG pass as jpg does; a dot, a question mark or a letter outside
  // a to z fails.
  for (QChar c : text.toLower()) {
    if (!allowed.contains(c)) return false;
  }
  return true;
}

QString GetNetImgSavePath(const QString& url) {
  // An extension png gives the MD5 text plus .png. One that still carries a query, such as
  // png?w=20, fails IsAlnumText and the name gets .jpg, which keeps characters unfit for file
  // names out of the path.
  const QString ext = GetFileExtFromPath(url);
  return GetNetImgDir() + "/" + GetStringMd5(url) + (IsAlnumText(ext) ? "." + ext : QString(".jpg"));
}

ZNetImgUI::ZNetImgUI(const QString& defaultImageAttr, const QString& url, QWidget* parent) : ZControlUI(parent) {
  // The placeholder goes in before SetUrl, which may replace it at once with the cached picture;
  // the other way round it would cover that picture.
  SetDefaultImage(defaultImageAttr);
  SetUrl(url);
}

ZNetImgUI::ZNetImgUI(std::unique_ptr<QImage> placeholder, const QString& url, QWidget* parent)
    : ZControlUI(parent) {
  SetNormalImage(std::move(placeholder));
  SetUrl(url);
}

ZNetImgUI::~ZNetImgUI() = default;

void ZNetImgUI::SetDefaultImage(const QString& attr) {
  m_strDefaultImage = attr;
  SetNormalImageFile(attr);
}

void ZNetImgUI::SetUrl(const QString& url) {
  if (url.isEmpty()) {
    if (m_strDefaultImage.isEmpty())
      SetNormalImage(nullptr);  // no default picture: nothing to load
    else
      SetNormalImageFile(m_strDefaultImage);
    return;
  }
  // Another kind of address is ignored: the widget keeps its picture, its address and its cache
  // path.
  if (!url.startsWith("http", Qt::CaseInsensitive)) return;
  // Stored before the task is added, because OnCmdMsg compares the answer with it.
  m_strUrl = url;
  m_strCachePath = GetNetImgSavePath(url);
  // An empty file does not count as cached, so its address is fetched again.
  if (IsFileExist(m_strCachePath) && GetFileSize(m_strCachePath) > 0)
    SetNormalImageFile(m_strCachePath);
  else
    TheNetImgDownLoadCenter().AddDownTask(url, m_strCachePath);
}

void ZNetImgUI::OnCmdMsg(QString name, const CmdMsgParam& param) {
  if (name != msg::ImgDownFinshed) return;
  sDownInfo info;
  if (!info.FromJson(param.jsParam)) return;
  // The message concerns whichever picture was fetched. A widget given a new address in the
  // meantime no longer matches the old one and keeps what it shows.
  if (info.strURL == m_strUrl) SetNormalImageFile(info.strFileFullName);
}

ZNetImgDownLoadCenter::ZNetImgDownLoadCenter() { m_Thread.SetPackHandle(this); }

// The worker calls HandlePack on this object, so it has to end before the members are destroyed.
ZNetImgDownLoadCenter::~ZNetImgDownLoadCenter() { m_Thread.Stop(); }

void ZNetImgDownLoadCenter::Stop() { m_Thread.Stop(); }

void ZNetImgDownLoadCenter::SetFolder(const QString& folder) {
  QMutexLocker lock(&m_FolderLock);
  m_Folder = folder;
}

QString ZNetImgDownLoadCenter::Folder() const {
  QMutexLocker lock(&m_FolderLock);
  return m_Folder;
}

void ZNetImgDownLoadCenter::AddDownTask(const QString& url, const QString& savePath) {
  // Called for each task, since Stop may have ended the thread after an earlier one.
  m_Thread.Start();
  Json::Value data(Json::objectValue);
  data["DownURL"] = url.toStdString();
  data["SaveFullPath"] = savePath.toStdString();
  m_Thread.PostCmd(ZCmdPack(kCmdNetImgDown, data));
}

void ZNetImgDownLoadCenter::HandlePack(ZCmdPack& pack) {
  if (pack.nCmd != kCmdNetImgDown || !pack.jsData.isObject()) return;
  const QString url = QString::fromStdString(pack.jsData["DownURL"].asString());
  const QString path = QString::fromStdString(pack.jsData["SaveFullPath"].asString());
  ZDownItem item;
  // Fetched under the temporary name, so that SetUrl does not take a half-written file for a
  // cached picture.
  const int code = item.Start(sDownInfo(url, path + kNetImgTempSuffix));
  if (code != kStartOk) {
    TheLogFile().WriteLog(QString("Down fail. Url=%1  errCode=%2").arg(url).arg(code));
    return;
  }
  // Blocks the worker until the download ends; the next queued picture waits for it.
  item.WaitForReply();
  sDownInfo info = item.GetInfo();
  if (info.nStatus != kDownStatusComplete) {
    TheLogFile().WriteLog(QString("Down Finish. Url=%1  errCode=%2").arg(url).arg(info.nStatus));
    return;
  }
  // Cutting at the last dot removes just the temporary suffix: abc.png.temp becomes abc.png.
  const int dot = info.strFileFullName.lastIndexOf('.');
  if (dot > 0) {
    const QString finalName = info.strFileFullName.left(dot);
    // A picture already there (a second request of the address) is replaced in
    // one step, so a widget loading it never finds the file missing or partial.
    std::error_code ignored;
    std::filesystem::rename(QFile::encodeName(info.strFileFullName).toStdString(),
                            QFile::encodeName(finalName).toStdString(), ignored);
    info.strFileFullName = finalName;
  }
  // Widgets know the address they asked for, not where a redirect led.
  info.strURL = url;
  CmdMsgParam param;
  param.jsParam = info.ToJson();
  PostCmdMsg(msg::ImgDownFinshed, param);
}

namespace {
ServiceSlot<ZNetImgDownLoadCenter> g_Pictures("the picture download center");
}  // namespace

void InstallNetImgDownLoadCenter(ZNetImgDownLoadCenter* center) { g_Pictures.Install(center); }

ZNetImgDownLoadCenter& TheNetImgDownLoadCenter() { return g_Pictures.Get(); }

}  // namespace penpanel
