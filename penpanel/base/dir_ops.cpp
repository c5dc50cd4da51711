#include "penpanel/base/dir_ops.h"

#include "penpanel/base/path_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace penpanel {
namespace {

constexpr const char* kFileExists = "the file has exists";

QFileInfoList Entries(const QString& folder) {
  return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                    QDir::Name | QDir::IgnoreCase);
}

QString CopyResult(bool ok) { return ok ? QString(kSuccess) : GetLastErrorString(); }

bool MakeOneLevel(const QString& folder) { return IsDir(folder) || QDir().mkdir(folder); }

// Replaces `target` whole with the bytes of `source`: a failed copy leaves the
// old target as it was.
bool ReplaceWithCopy(const QString& source, const QString& target) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return false;
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = in.readAll();
  if (out.write(bytes) != bytes.size()) {
    out.cancelWriting();
    return false;
  }
  return out.commit();
}

struct RemoveRun {
  IDeleteFileNotify* observer;
  int total;
  int deleted = 0;

  bool RemoveFolder(const QString& folder) {
    if (folder.isEmpty() || !IsDir(folder)) return false;
    for (const QFileInfo& e : Entries(folder)) {
      if (e.isDir() && !e.isSymLink()) {
        RemoveFolder(e.absoluteFilePath());
      } else if (DeleteOneFile(e.absoluteFilePath()) == kSuccess) {
        ++deleted;
        if (observer) observer->OnFileDeleted(deleted, total);
      } else if (observer) {
        observer->OnDeleteFailed(e.absoluteFilePath());
      }
    }
    // Only the folder itself: parents that become empty are not ours to remove.
    return QDir().rmdir(folder);
  }
};

}  // namespace

void AppendToList(const QString& path, void* context) {
  static_cast<std::vector<QString>*>(context)->push_back(path);
}

int CountDirFiles(const QString& folder) {
  int n = 0;
  WalkDirTree(folder, [](const QString&, void* c) { ++*static_cast<int*>(c); }, &n);
  return n;
}

void WalkDirTree(const QString& folder, WalkCallback callback, void* context) {
  for (const QFileInfo& e : Entries(folder)) {
    if (e.isDir()) {
      if (!e.isSymLink()) WalkDirTree(e.absoluteFilePath(), callback, context);
    } else if (callback) {
      callback(e.absoluteFilePath(), context);
    }
  }
}

QString ListDirFilesRecursive(const QString& filter, const QString& folder, std::vector<QString>& out) {
  const QString ext = GetFileExtFromPath(filter);
  std::vector<QString> all;
  WalkDirTree(NormalizeDirPath(folder), &AppendToList, &all);
  for (const QString& path : all) {
    const QString p = NormalizePath(path);
    if (ext.isEmpty() || ext == QStringLiteral("*") || p.endsWith(ext)) out.push_back(p);
  }
  return kSuccess;
}

QString ListDirFiles(const QString& folder, std::vector<QString>& out) {
  for (const QFileInfo& e : Entries(folder)) {
    if (e.isDir()) out.push_back(e.fileName().section(QChar('.'), 0, 0));
  }
  return kSuccess;
}

QString ListDirTreeFolders(const QString& folder, std::vector<QString>& out) {
  for (const QFileInfo& e : Entries(folder)) {
    if (!e.isDir() || e.isSymLink()) continue;
    out.push_back(NormalizeDirPath(e.absoluteFilePath()));
    ListDirTreeFolders(e.absoluteFilePath(), out);
  }
  return kSuccess;
}

QString DeleteOneFile(const QString& path) { return CopyResult(QFile::remove(NormalizePath(path))); }

QString CopyOneFile(const QString& source, const QString& targetDir, bool overwrite) {
  const QString src = NormalizePath(source);
  const QString dir = NormalizePath(targetDir);
  if (!CreateDirRecursive(dir)) return GetLastErrorString();
  const QString target = dir + QChar('/') + GetFileNameFromPath(src);
  if (QFileInfo::exists(target)) {
    if (!overwrite) return kFileExists;
    return CopyResult(ReplaceWithCopy(src, target));
  }
  return CopyResult(QFile::copy(src, target));
}

QString CopyFileTo(const QString& source, const QString& target) {
  const QString t = NormalizePath(target);
  const QString parent = GetParentDirPath(t);
  if (!parent.isEmpty()) CreateDirRecursive(parent);
  return CopyResult(QFile::copy(NormalizePath(source), t));
}

QString CopyFileAs(const QString& source, const QString& targetDir, const QString& newName) {
  const QString dir = NormalizeDirPath(targetDir);
  if (!CreateDirRecursive(dir)) return GetLastErrorString();
  return CopyResult(QFile::copy(NormalizePath(source), dir + newName));
}

QString MoveOneFile(const QString& source, const QString& target) {
  const QString r = CopyFileTo(source, target);
  return r == kSuccess ? DeleteOneFile(source) : r;
}

QString CopyFilesToDir(const std::vector<QString>& files, const QString& targetDir, bool overwrite) {
  const QString dir = NormalizeDirPath(targetDir);
  if (!MakeOneLevel(dir)) return GetLastErrorString();
  for (const QString& file : files) {
    const QString target = dir + GetFileNameFromPath(file);
    if (QFileInfo::exists(target)) {
      if (!overwrite) continue;
      QFile::remove(target);
    }
    if (!QFile::copy(file, target)) {
      return QStringLiteral("::CopyFile(%1, %2, FALSE) failed!").arg(file, target);
    }
  }
  return kSuccess;
}

QString CopyFolderFiles(const QString& source, const QString& target, bool overwrite) {
  const QString src = NormalizePath(source);
  const QString dst = NormalizePath(target);
  if (!MakeOneLevel(dst)) return GetLastErrorString();
  for (const QFileInfo& e : Entries(src)) {
    const QString to = dst + QChar('/') + e.fileName();
    if (overwrite && QFileInfo::exists(to)) QFile::remove(to);
    if (!QFile::copy(e.absoluteFilePath(), to)) return GetLastErrorString();
  }
  return kSuccess;
}

QString CopyFolderTree(const QString& source, const QString& target) {
  const QString src = NormalizeDirPath(source);
  const QString dst = NormalizeDirPath(target);
  if (!MakeOneLevel(dst)) return GetLastErrorString();
  for (const QFileInfo& e : Entries(src)) {
    const QString to = dst + e.fileName();
    if (QFileInfo(to).isFile()) QFile::remove(to);
    if (e.isDir()) {
      const QString r = CopyFolderTree(e.absoluteFilePath(), to);
      if (r != kSuccess) return r;
    } else if (!QFile::copy(e.absoluteFilePath(), to)) {
      return GetLastErrorString();
    }
  }
  return kSuccess;
}

QString DeleteMatchingFiles(const QString& folder, const std::vector<QString>& patterns) {
  QStringList filters;
  for (const QString& p : patterns) filters << p;
  const QFileInfoList files =
      QDir(NormalizeDirPath(folder)).entryInfoList(filters, QDir::Files | QDir::Readable, QDir::Name);
  QString failures;
  for (const QFileInfo& f : files) {
    if (!QFile::remove(f.absoluteFilePath())) {
      failures += QStringLiteral("Remove file fail:") + f.absoluteFilePath() +
                  QStringLiteral("   Err:") + GetLastErrorString() + QChar('\n');
    }
  }
  // Callers compare with "SUCCESS": a complete deletion must read as success.
  return failures.isEmpty() ? QString(kSuccess) : failures;
}

bool RemoveDirTree(const QString& folder, IDeleteFileNotify* observer) {
  RemoveRun run{observer, CountDirFiles(folder)};
  return run.RemoveFolder(folder);
}

}  // namespace penpanel
