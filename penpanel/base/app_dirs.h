#pragma once
// The program folder, the user's folders and the data folder of the brand.

#include <QString>

namespace penpanel {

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
// on first use and kept; not created here.
QString GetDataDir();

}  // namespace penpanel
