#pragma once
// ZResPack: one zip archive of resources (Res.rs, data.rs, a downloaded
// plug-in) handing out entries as bytes, JSON, images and icons, and
// unpacking itself into a folder with progress on the command bus.

#include "penpanel/base/installed_service.h"
#include "penpanel/base/qt_zip.h"

#include <json/value.h>

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace penpanel {

inline constexpr const char* kMemoryPackPath = "Form Memery";
inline constexpr const char* kMemoryArchiveName = "Memery";

class ZResPack {
 public:
  ZResPack();
  explicit ZResPack(const QString& path);
  ~ZResPack();
  ZResPack(const ZResPack&) = delete;
  ZResPack& operator=(const ZResPack&) = delete;

  // Open counts as open even when the archive is unreadable (every read is
  // then empty); the result says whether it can be read.
  bool Open(const QString& path);
  bool OpenFromMemory(const void* bytes, int length);
  bool IsOpen() const { return m_Reader != nullptr; }
  QString GetPath() const { return m_Path; }

  QByteArray ReadFile(const QString& name) const;
  Json::Value ReadJson(const QString& name) const;
  std::unique_ptr<QImage> LoadImage(const QString& name) const;
  QImage LoadQImage(const QString& name) const;
  std::unique_ptr<QIcon> LoadIconPtr(const QString& name) const;
  QIcon LoadIcon(const QString& name) const;
  int GetEntryCount() const;
  std::vector<ZipEntryInfo> GetFileInfoList() const;
  ZipEntryInfo GetEntryInfo(int index) const;
  std::pair<int, int> GetSizeInfo() const;
  // Unpacks every entry below `destDir`. Entries that would land outside it
  // (absolute names, ".." parts) refuse the whole archive before anything is
  // written. Progress goes to `busName` when not empty.
  bool UnzipAll(const QString& destDir, const QString& busName) const;

 private:
  std::unique_ptr<ZipReader> m_Reader;
  QString m_Path;
};

bool ParseJsonUtf8(const QByteArray& bytes, Json::Value& out);
// True when an entry name stays inside the folder it is unpacked into.
bool IsSafeEntryPath(const QString& name);
bool UnzipPackToDir(const QString& archive, const QString& destDir, const QString& busName);
bool ZipDirToFile(const QString& sourceDir, const QString& archive, const QString& busName);
bool ZipBytesToMemory(QString sourceDir, QByteArray& out, const QString& busName);

// The process's resource pack (Res.rs), read through the skin look-ups: the installed one.
void InstallResPack(ZResPack* pack);
ZResPack& TheResPack();
using InstalledResPack = ScopedService<ZResPack, &InstallResPack>;

}  // namespace penpanel
