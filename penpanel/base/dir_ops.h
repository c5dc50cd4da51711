#pragma once
// Folder listings, copies and deletions. Results are "SUCCESS" or an error
// text. Listings skip hidden and system entries, like Qt's default filter.

#include <QString>

#include <vector>

namespace penpanel {

inline constexpr const char* kSuccess = "SUCCESS";

class IDeleteFileNotify {
 public:
  virtual ~IDeleteFileNotify() = default;
  virtual void OnFileDeleted(int deleted, int total) = 0;
  virtual void OnDeleteFailed(QString path) = 0;
};

using WalkCallback = void (*)(const QString& path, void* context);
// Collector for WalkDirTree: appends to a std::vector<QString>.
void AppendToList(const QString& path, void* context);

int CountDirFiles(const QString& folder);
void WalkDirTree(const QString& folder, WalkCallback callback, void* context);
QString ListDirFilesRecursive(const QString& filter, const QString& folder, std::vector<QString>& out);
QString ListDirFiles(const QString& folder, std::vector<QString>& out);
QString ListDirTreeFolders(const QString& folder, std::vector<QString>& out);

QString DeleteOneFile(const QString& path);
QString CopyOneFile(const QString& source, const QString& targetDir, bool overwrite);
QString CopyFileTo(const QString& source, const QString& target);
QString CopyFileAs(const QString& source, const QString& targetDir, const QString& newName);
QString MoveOneFile(const QString& source, const QString& target);
QString CopyFilesToDir(const std::vector<QString>& files, const QString& targetDir, bool overwrite);
QString CopyFolderFiles(const QString& source, const QString& target, bool overwrite);
QString CopyFolderTree(const QString& source, const QString& target);
QString DeleteMatchingFiles(const QString& folder, const std::vector<QString>& patterns);
// Removes the folder and everything below it; `observer` may be null.
bool RemoveDirTree(const QString& folder, IDeleteFileNotify* observer);

}  // namespace penpanel
