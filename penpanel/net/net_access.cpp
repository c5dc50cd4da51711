/*
 * Gives each thread its own network access object and builds requests that carry the shared
 * transfer time-out. Redirects are left to the caller, who can check a target with
 * ResolveRedirect. The time-out lives in the installed ZNetAccess, so one has to be installed
 * before a request is made.
 */
#include "penpanel/net/net_access.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QThreadStorage>

namespace penpanel {

namespace {

ServiceSlot<ZNetAccess> g_NetAccess("the network's shared settings (ZNetAccess)");

// Never destroyed: threads that end during static destruction still find it
// and delete their own object.
QThreadStorage<QNetworkAccessManager*>& Managers() {
  static auto* managers = new QThreadStorage<QNetworkAccessManager*>();
  return *managers;
}

}  // namespace

void InstallNetAccess(ZNetAccess* access) { g_NetAccess.Install(access); }
ZNetAccess& TheNetAccess() { return g_NetAccess.Get(); }

// Qt takes a transfer time-out of 0 as none at all, so the default stands in for it.
void SetNetTransferTimeout(int ms) { TheNetAccess().transferTimeoutMs = ms > 0 ? ms : kNetTransferTimeoutMs; }

int GetNetTransferTimeout() { return TheNetAccess().transferTimeoutMs; }

QNetworkAccessManager& ThreadNetworkManager() {
  auto& managers = Managers();
  // A QNetworkAccessManager may be used only in the thread it belongs to, hence one per thread.
  if (!managers.hasLocalData()) managers.setLocalData(new QNetworkAccessManager());
  return *managers.localData();
}

QNetworkRequest MakeNetRequest(const QUrl& url) {
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setTransferTimeout(GetNetTransferTimeout());
  return request;
}

QUrl ResolveRedirect(const QUrl& from, QByteArray location) {
  const int nul = location.indexOf('\0');
  if (nul >= 0) location.truncate(nul);
  if (location.trimmed().isEmpty()) return {};
  // A relative target is completed from the current address: z seen at path /x/y becomes /x/z on
  // the same host and port.
  const QUrl target = from.resolved(QUrl::fromEncoded(location.trimmed()));
  const QString scheme = target.scheme().toLower();
  if (!target.isValid() || (scheme != "http" && scheme != "https")) return {};
  if (from.scheme().compare("https", Qt::CaseInsensitive) == 0 && scheme == "http") return {};
  return target;
}

}  // namespace penpanel
