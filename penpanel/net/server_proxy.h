#pragma once
// ZServerProxy, the facade of the maker's web services (update list, plug-in
// list, plug-in state report), holding the online plug-in list and the
// downloads this Penpanel asked Penfetch for.

#include "penpanel/base/installed_service.h"

#include <QByteArray>
#include <QMutex>
#include <QSet>
#include <QString>

#include <vector>

namespace penpanel {

struct sUpdateInfo;

struct sNetPluginInfo {
  QString strName;
  QString strDownUrl;
  QString strImgUrl;
  QString strSummary;
  QString strPluginID;
  QString strVersion;
};

class ZServerProxy {
 public:
  // Made by its owner (the application's services or a test's
  // InstalledServerProxy), which installs it.
  ZServerProxy() = default;
  static void Install(ZServerProxy* proxy);
  // The installed instance; used before installation it aborts.
  static ZServerProxy* GetInstance();

  bool GetLatestVersionInfo(sUpdateInfo& info);
  // One GET, redirects not followed, ended by the transfer time-out; the body
  // up to its first NUL (whatever the status). A reply above the size limit or
  // past the time limit of ZHttpRequest gives an empty body.
  QByteArray HttpGet(const QString& address);
  QString ReportPluginState(const QString& pluginId, bool installed);

  // The update list's address; GetUpdateListUrl until a test points it at its
  // own server.
  void SetUpdateListUrl(const QString& url);
  QString UpdateListUrl();

  // The online plug-in list (QueryNetPluginList, GetNetPluginList).
  void RefillPluginList();
  std::vector<sNetPluginInfo> PluginList();

  // The downloads this Penpanel asked Penfetch for (requested_downloads.h).
  void RecordRequested(const QString& url);
  bool IsRequested(const QString& url);
  bool TakeRequested(const QString& url);
  void ClearRequested();

 private:
  QMutex m_UrlLock;  // guards m_UpdateListUrl
  QString m_UpdateListUrl;
  QMutex m_PluginLock;  // guards m_PluginList
  std::vector<sNetPluginInfo> m_PluginList;
  QMutex m_RequestedLock;  // guards m_Requested
  QSet<QString> m_Requested;
};

using InstalledServerProxy = ScopedService<ZServerProxy, &ZServerProxy::Install>;

bool QueryNetPluginList();
bool GetNetPluginList(std::vector<sNetPluginInfo>& out);
bool FillSampleNetPlugins(std::vector<sNetPluginInfo>& list);

}  // namespace penpanel
