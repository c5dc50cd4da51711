#include "penpanel/net/requested_downloads.h"

#include "penpanel/driverlink/driver_cmds.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>

namespace penpanel {

namespace {

QMutex g_Lock;  // guards g_Requested
QSet<QString> g_Requested;

}  // namespace

void RecordRequestedDownload(const QString& url) {
  if (url.isEmpty()) return;
  QMutexLocker lock(&g_Lock);
  g_Requested.insert(url);
}

bool IsRequestedDownload(const QString& url) {
  QMutexLocker lock(&g_Lock);
  return !url.isEmpty() && g_Requested.contains(url);
}

bool TakeRequestedDownload(const QString& url) {
  QMutexLocker lock(&g_Lock);
  return !url.isEmpty() && g_Requested.remove(url);
}

void ClearRequestedDownloads() {
  QMutexLocker lock(&g_Lock);
  g_Requested.clear();
}

void RequestUpdateDownload(const QString& url) {
  RecordRequestedDownload(url);
  RequestServerDownload(url);
}

}  // namespace penpanel
