/*
 * Installs, removes and stops plug-ins at the level of their folders on disk. Installing unpacks
 * into a staging folder inside the plug-in folder, then renames it to its final name. Removing
 * first checks that the folder sits directly in one of the folders from GetPluginDirs(). Both end
 * the processes running from a folder before deleting its tree.
 */
#include "penpanel/plugins/plugin_files.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "penpanel/base/dir_ops.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/res_pack.h"
#include "penpanel/base/string_util.h"
#include "penpanel/plugins/plugin_mng.h"
#include "platform/system/process.h"
#include "platform/system/process_list.h"

namespace penpanel {

bool IsSafePluginFolderName(const QString& name) {
  if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) return false;
  return !name.contains(QChar('/')) && !name.contains(QChar('\\')) && !name.contains(QChar(0));
}

int KillProcessesInFolder(const QString& folder) {
  const QString root = QFileInfo(folder).canonicalFilePath();
  if (root.isEmpty()) return 0;
  const uint32_t me = platform::CurrentUid();
  int killed = 0;
  for (const platform::ProcessEntry& p : platform::ListProcesses()) {
    const platform::Result<uint32_t> uid = platform::GetProcessUid(p.pid);
    if (!uid.ok() || *uid != me) continue;
    const QString exe = StdToQString(platform::GetProcessImagePath(p.pid));
    // The added slash keeps a neighbour out: with root /p/notes, /p/notes/a.exe matches but
    // /p/notes2/a.exe does not.
    if (!exe.startsWith(root + QChar('/'))) continue;
    if (platform::KillProcess(p.pid).ok()) ++killed;
  }
  return killed;
}

bool InstallPluginArchive(const QString& archive, const QString& pluginDir, const QString& folderName) {
  if (!IsSafePluginFolderName(folderName)) {
    TheLogFile().WriteLog(QStringLiteral("InstallPlugin: refused folder name \"%1\"").arg(folderName));
    return false;
  }
  if (!QDir().mkpath(pluginDir)) {
    TheLogFile().WriteLog(QStringLiteral("InstallPlugin: cannot create %1").arg(pluginDir));
    return false;
  }
  // Being inside pluginDir makes the later step a plain rename. The destructor deletes the folder
  // on each failing return.
  QTemporaryDir staging(pluginDir + QStringLiteral("/.install-XXXXXX"));
  if (!staging.isValid() || !UnzipPackToDir(archive, staging.path(), QString())) {
    TheLogFile().WriteLog(QStringLiteral("InstallPlugin: archive %1 refused").arg(archive));
    return false;
  }
  const QString target = pluginDir + QChar('/') + folderName;
  // isDir() follows links, so a link to a folder needs its own test; only the link is then
  // removed, not what it points to.
  if (QFileInfo(target).isDir() && !QFileInfo(target).isSymLink()) {
    KillProcessesInFolder(target);
    RemoveDirTree(target, nullptr);
  } else {
    QFile::remove(target);  // a file or a link in the way
  }
  if (!QDir().rename(staging.path(), target)) {
    TheLogFile().WriteLog(QStringLiteral("InstallPlugin: cannot move the plug-in to %1").arg(target));
    return false;
  }
  staging.setAutoRemove(false);
  return true;
}

bool RemovePluginFolder(const QString& exePath) {
  const QFileInfo folder(QFileInfo(exePath).absolutePath());
  const QString parent = QFileInfo(folder.absolutePath()).canonicalFilePath();
  bool inPluginDir = false;
  // A path that does not exist has an empty canonical form, so without the isEmpty() test two
  // missing folders would count as equal.
  for (const QString& dir : GetPluginDirs())
    inPluginDir = inPluginDir || (!parent.isEmpty() && parent == QFileInfo(dir).canonicalFilePath());
  if (!inPluginDir || folder.isSymLink()) return false;
  KillProcessesInFolder(folder.absoluteFilePath());
  return RemoveDirTree(folder.absoluteFilePath(), nullptr);
}

}  // namespace penpanel
