#include "penpanel/base/path_util.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

namespace penpanel {

QString NormalizePath(QString path) { return path.replace(QChar('\\'), QChar('/')); }

QString NormalizeDirPath(QString path) {
  path = NormalizePath(path);
  if (!path.isEmpty() && !path.endsWith(QChar('/'))) path += QChar('/');
  return path;
}

bool IsDir(const QString& path) { return QFileInfo(path).isDir(); }

bool IsFileExist(const QString& path) {
  const QFileInfo info(NormalizePath(path));
  return info.exists() && !info.isDir();
}

int64_t GetFileSize(const QString& path) {
  const QFileInfo info(path);
  return info.isFile() ? info.size() : 0;
}

bool IsPlainFileName(const QString& text) {
  return !text.contains(QChar(':')) && !text.contains(QChar('*')) && !text.contains(QChar('?'));
}

QString GetFileNameFromPath(const QString& path) {
  const QString p = NormalizePath(path);
  const int slash = p.lastIndexOf(QChar('/'));
  return slash < 0 ? p : p.mid(slash + 1);
}

QString GetFileTitleFromPath(const QString& path) {
  const QString name = GetFileNameFromPath(path);
  const int dot = name.lastIndexOf(QChar('.'));
  return dot < 0 ? name : name.left(dot);
}

QString GetFileExtFromPath(const QString& path) {
  const QString p = NormalizePath(path);
  const int dot = p.lastIndexOf(QChar('.'));
  if (dot < 0 || dot < p.lastIndexOf(QChar('/'))) return {};
  return p.mid(dot + 1);
}

QString GetParentDirPath(const QString& path) {
  QString p = NormalizePath(path);
  if (p.endsWith(QChar('/'))) p.chop(1);
  const int slash = p.lastIndexOf(QChar('/'));
  return slash < 0 ? QString() : p.left(slash);
}

bool CreateDirRecursive(const QString& path) {
  if (path.isEmpty()) return false;
  const QString dir = NormalizeDirPath(path);
  if (IsDir(dir)) return true;
  const QString parent = GetParentDirPath(dir);
  if (parent.isEmpty()) {
    // "/x" has the root as its parent; a single relative name has none.
    if (!dir.startsWith(QChar('/'))) return false;
  } else if (!IsDir(parent) && !CreateDirRecursive(parent)) {
    return false;
  }
  return QDir().mkdir(dir) || IsDir(dir);
}

QString MakeUniqueFilePath(const QString& path) {
  QString ext = GetFileExtFromPath(path);
  if (!ext.isEmpty()) ext.prepend(QChar('.'));
  const QString base = path.left(path.size() - ext.size());
  QString candidate = path;
  for (int n = 1; IsFileExist(candidate); ++n) {
    candidate = QStringLiteral("%1(%2)%3").arg(base).arg(n).arg(ext);
  }
  return candidate;
}

QString GetApplicationDir() { return QCoreApplication::applicationDirPath(); }

bool RenameFile(const QString& path, const QString& newName) {
  const QString target = GetParentDirPath(path);
  const QString name = GetFileNameFromPath(newName);
  return QFile::rename(path, target.isEmpty() ? name : target + QChar('/') + name);
}

bool RenameFilePath(const QString& oldPath, const QString& newPath) {
  return QFile::rename(oldPath, newPath);
}

bool CreateFileIfMissing(const QString& path) {
  if (QFileInfo::exists(path)) return true;
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return false;
  file.close();
  return true;
}

QString GetLastErrorString() { return QLibrary().errorString(); }

}  // namespace penpanel
