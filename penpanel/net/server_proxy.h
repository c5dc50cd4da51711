#pragma once
// ZServerProxy, the facade of the maker's web services (update list, plug-in
// list, plug-in state report), and the process-wide online plug-in list.

#include "penpanel/base/installed_service.h"

#include <QByteArray>
#include <QMutex>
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

 private:
  QMutex m_UrlLock;  // guards m_UpdateListUrl
  QString m_UpdateListUrl;
};

using InstalledServerProxy = ScopedService<ZServerProxy, &ZServerProxy::Install>;

bool QueryNetPluginList();
bool GetNetPluginList(std::vector<sNetPluginInfo>& out);
bool FillSampleNetPlugins(std::vector<sNetPluginInfo>& list);

}  // namespace penpanel
