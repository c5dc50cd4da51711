/*
 * Works out the folders the application uses. The program folder is determined anew at each call,
 * while the data folder is computed once and kept in the installed ZAppDirs. Since its path
 * contains the brand name, the configuration has to be loaded before the first GetDataDir; a later
 * change of brand does not move it.
 */
#include "penpanel/base/app_dirs.h"

#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/path_util.h"
#include "platform/core/environment.h"

#include <QDir>
#include <QStandardPaths>

namespace penpanel {

namespace {
ServiceSlot<ZAppDirs> g_Dirs("the application's folders");

QString& AppDirOverride() { return g_Dirs.Get().appDir; }
}  // namespace

void InstallAppDirs(ZAppDirs* dirs) { g_Dirs.Install(dirs); }
ZAppDirs& TheAppDirs() { return g_Dirs.Get(); }

void SetAppDirPath(const QString& dir) { AppDirOverride() = dir; }

QString GetAppDirPath() {
  if (!AppDirOverride().isEmpty()) return AppDirOverride();
  QString dir = QString::fromStdString(platform::ExecutableDir().string());
  dir = NormalizePath(dir);
  while (dir.size() > 1 && dir.endsWith(QChar('/'))) dir.chop(1);
  return dir;
}

QString GetAppDir() { return GetAppDirPath(); }

QString GetAppFilePath() {
  return QString::fromStdString(platform::ExecutablePath().string()).replace(QChar('/'), QChar('\\'));
}

QString GetAppFileName() { return GetFileNameFromPath(GetAppFilePath()); }

QString GetDocumentsDir() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

QString GetGenericDataDir() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString GetTempDir() { return QStandardPaths::writableLocation(QStandardPaths::TempLocation); }

QString GetDataDir() {
  ZAppDirs& dirs = g_Dirs.Get();
  // Held over the test, the computation and the copy returned, so two workers asking at once get
  // the same folder.
  std::lock_guard<std::mutex> guard(dirs.dataLock);
  std::optional<QString>& dataDir = dirs.dataDir;
  if (!dataDir) {
    QString base = GetGenericDataDir().trimmed();
    // The last choice, the program folder, is taken without a check.
    if (!IsDir(base)) base = GetDocumentsDir();
    if (!IsDir(base)) base = GetAppDir();
    dataDir = base + QChar('/') + GetBrandName() + QStringLiteral("/data");
  }
  return *dataDir;
}

}  // namespace penpanel
