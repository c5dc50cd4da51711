#pragma once
// The program folder, the user's folders and the data folder of the brand.

#include "penpanel/base/installed_service.h"

#include <QString>

#include <mutex>
#include <optional>

namespace penpanel {

// The application's folders: the program folder (the executable's unless
// given) and the data folder, fixed at its first use. The functions below
// work on the installed one.
class ZAppDirs {
 public:
  ZAppDirs() = default;
  ZAppDirs(const ZAppDirs&) = delete;
  ZAppDirs& operator=(const ZAppDirs&) = delete;

  QString appDir;                  // empty: the executable's folder
  std::mutex dataLock;             // workers ask for the data folder too
  std::optional<QString> dataDir;  // set at the first GetDataDir()
};

void InstallAppDirs(ZAppDirs* dirs);
ZAppDirs& TheAppDirs();
using InstalledAppDirs = ScopedService<ZAppDirs, &InstallAppDirs>;

QString GetAppDirPath();   // the executable's folder, "/" separators, no trailing "/"
// Makes GetAppDirPath answer `dir` (empty: the executable's folder again), for
// the application's code run in-process from another program folder by tests.
void SetAppDirPath(const QString& dir);
QString GetAppDir();
QString GetAppFilePath();  // the executable's path with "\" separators
QString GetAppFileName();
QString GetDocumentsDir();
QString GetGenericDataDir();
QString GetTempDir();
// "<generic data, else documents, else program folder>/<brand>/data", computed
// on first use and kept by the installed folders; not created here.
QString GetDataDir();

}  // namespace penpanel
