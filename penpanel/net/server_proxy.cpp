/*
 * Fetches the update list, and holds the plug-in list and the set of requested download addresses.
 * GetLatestVersionInfo takes the list's address, reads it through HttpGet, which blocks until the
 * reply ends, and hands the bytes to ParseUpdateInfo. The address, the plug-in list and the
 * requested set each have a mutex of their own, and none of them is held during the download.
 */
#include "penpanel/net/server_proxy.h"

#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/app_log.h"
#include "penpanel/net/http_request.h"
#include "penpanel/net/net_access.h"
#include "penpanel/net/update_info.h"

#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace penpanel {

namespace {

// The reply text goes to the log only this far.
constexpr int kLogExcerptChars = 512;

QString LogExcerpt(const QString& text) {
  if (text.size() <= kLogExcerptChars) return text;
  // A text of 2000 characters is logged as its first 512 followed by ...(2000 characters).
  return text.left(kLogExcerptChars) + QString("...(%1 characters)").arg(text.size());
}

}  // namespace

namespace {
ServiceSlot<ZServerProxy> g_ServerProxy("the web services' proxy (ZServerProxy)");
}  // namespace

void ZServerProxy::Install(ZServerProxy* proxy) { g_ServerProxy.Install(proxy); }

ZServerProxy* ZServerProxy::GetInstance() { return &g_ServerProxy.Get(); }

void ZServerProxy::SetUpdateListUrl(const QString& url) {
  QMutexLocker lock(&m_UrlLock);
  m_UpdateListUrl = url;
}

QString ZServerProxy::UpdateListUrl() {
  QMutexLocker lock(&m_UrlLock);
  return m_UpdateListUrl.isEmpty() ? GetUpdateListUrl() : m_UpdateListUrl;
}

bool ZServerProxy::GetLatestVersionInfo(sUpdateInfo& info) {
  const QString address = UpdateListUrl();
  TheLogFile().WriteLog(QString::fromUtf8("获取最新版本信息:") + address);
  const QByteArray body = HttpGet(address);
  const QString text = QString::fromUtf8(body);
  TheLogFile().WriteLog(QString::fromUtf8("获取最新版本信息Json:") + LogExcerpt(text));
  // An empty reply, which a cut one also gives, returns false before the parser sees it.
  if (text.isEmpty()) return false;
  // The parser gets the raw bytes; the decoded text serves the log and the test for emptiness.
  return ParseUpdateInfo(body, info);
}

QByteArray ZServerProxy::HttpGet(const QString& address) {
  // Made here and not shared, so the call works in whichever thread it is made. It is declared
  // before the request because it owns the reply and has to outlive the request's use of it.
  QNetworkAccessManager manager;
  QByteArray body;
  {
    ZHttpRequest request(manager.get(MakeNetRequest(QUrl(address))));
    request.Exec();
    // Copied out, since the body belongs to the request, which ends with this block.
    body = request.Body();
    if (!request.LimitReached().isEmpty())
      TheLogFile().WriteLog(QString("Http reply cut by its %1 limit. Url=%2").arg(request.LimitReached(), address));
  }
  const int nul = body.indexOf('\0');
  if (nul >= 0) body.truncate(nul);
  return body;
}

QString ZServerProxy::ReportPluginState(const QString&, bool) { return "success"; }

// The maker's plug-in list service is not known; the list stays empty
// rather than offering a built-in record of another product.
bool FillSampleNetPlugins(std::vector<sNetPluginInfo>&) { return true; }

void ZServerProxy::RefillPluginList() {
  QMutexLocker lock(&m_PluginLock);
  m_PluginList.clear();
  FillSampleNetPlugins(m_PluginList);
}

std::vector<sNetPluginInfo> ZServerProxy::PluginList() {
  QMutexLocker lock(&m_PluginLock);
  // The copy is made under the lock, so a caller can walk through its list while another thread
  // refills this one.
  return m_PluginList;
}

void ZServerProxy::RecordRequested(const QString& url) {
  if (url.isEmpty()) return;
  QMutexLocker lock(&m_RequestedLock);
  // A set: an address recorded twice is held once, and a single TakeRequested removes it.
  m_Requested.insert(url);
}

bool ZServerProxy::IsRequested(const QString& url) {
  QMutexLocker lock(&m_RequestedLock);
  return !url.isEmpty() && m_Requested.contains(url);
}

bool ZServerProxy::TakeRequested(const QString& url) {
  QMutexLocker lock(&m_RequestedLock);
  // Test and removal happen under one lock. Of two threads that take the same address, one gets
  // true and the other false, which IsRequested followed by a removal could not ensure.
  return !url.isEmpty() && m_Requested.remove(url);
}

void ZServerProxy::ClearRequested() {
  QMutexLocker lock(&m_RequestedLock);
  m_Requested.clear();
}

bool QueryNetPluginList() {
  ZServerProxy::GetInstance()->RefillPluginList();
  return true;
}

bool GetNetPluginList(std::vector<sNetPluginInfo>& out) {
  out = ZServerProxy::GetInstance()->PluginList();
  return true;
}

}  // namespace penpanel
