#pragma once
// Path texts ("\" or "/" accepted, "/" produced) and folder creation.

#include <QString>

namespace penpanel {

QString NormalizePath(QString path);
QString NormalizeDirPath(QString path);
bool IsDir(const QString& path);
bool IsFileExist(const QString& path);
int64_t GetFileSize(const QString& path);
bool IsPlainFileName(const QString& text);
QString GetFileNameFromPath(const QString& path);
QString GetFileTitleFromPath(const QString& path);
QString GetFileExtFromPath(const QString& path);  // without the "."
QString GetParentDirPath(const QString& path);
bool CreateDirRecursive(const QString& path);
QString MakeUniqueFilePath(const QString& path);
QString GetApplicationDir();
bool RenameFile(const QString& path, const QString& newName);
bool RenameFilePath(const QString& oldPath, const QString& newPath);
bool CreateFileIfMissing(const QString& path);
QString GetLastErrorString();

}  // namespace penpanel
