#include "penpanel/base/res_pack.h"

#include "foundation/json_helpers.h"
#include "foundation/zip_archive.h"
#include "penpanel/base/buffer_file.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/dir_ops.h"
#include "penpanel/base/path_util.h"
#include "penpanel/base/zip_progress.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>

namespace penpanel {
namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

void Post(const QString& busName, const Json::Value& payload) {
  if (busName.isEmpty()) return;
  CmdMsgParam param;
  param.jsParam = payload;
  PostCmdMsg(busName, param, false);
}

// Adds every file below `sourceDir` to `writer`, posting progress.
void AddTree(ZipWriter& writer, const QString& sourceDir, const QString& saveAs, const QString& busName) {
  std::vector<QString> files;
  ListDirFilesRecursive(QStringLiteral("*.*"), sourceDir, files);
  const int64_t total = static_cast<int64_t>(files.size());
  int64_t count = 0;
  for (const QString& path : files) {
    QString entry = path;
    entry.remove(sourceDir, Qt::CaseSensitive);
    if (entry.startsWith(QChar('/'))) entry.remove(0, 1);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) writer.AddFile(entry, file.readAll());
    if (busName.isEmpty()) continue;
    ++count;
    ZipProgress p{sourceDir, saveAs, path, QString(), kZipStatusEntryDone,
                  static_cast<int>(count * 100 / total)};
    Post(busName, p.ToJson());
  }
}

void PostZipFinished(const QString& sourceDir, const QString& saveAs, const QString& busName) {
  Post(busName, ZipProgress{sourceDir, saveAs, QString(), QString(), kZipStatusFinished, 100}.ToJson());
}

}  // namespace

ZResPack::ZResPack() = default;

ZResPack::ZResPack(const QString& path) { Open(path); }

ZResPack::~ZResPack() = default;

bool ZResPack::Open(const QString& path) {
  m_Path = path;
  m_Reader = std::make_unique<ZipReader>(path);
  return m_Reader->IsReadable();
}

bool ZResPack::OpenFromMemory(const void* bytes, int length) {
  m_Reader.reset();
  m_Path = kMemoryPackPath;
  if (!bytes || length < 1) return false;
  m_Reader = std::make_unique<ZipReader>(QByteArray(static_cast<const char*>(bytes), length));
  return true;
}

QByteArray ZResPack::ReadFile(const QString& name) const {
  return m_Reader ? m_Reader->FileData(name) : QByteArray();
}

Json::Value ZResPack::ReadJson(const QString& name) const {
  Json::Value v;
  if (!ParseJsonUtf8(ReadFile(name), v)) return Json::Value();
  return v;
}

std::unique_ptr<QImage> ZResPack::LoadImage(const QString& name) const {
  const QByteArray bytes = ReadFile(name);
  if (bytes.isEmpty()) return nullptr;
  auto image = std::make_unique<QImage>();
  image->loadFromData(bytes);
  return image;
}

QImage ZResPack::LoadQImage(const QString& name) const {
  auto image = LoadImage(name);
  return image ? *image : QImage();
}

std::unique_ptr<QIcon> ZResPack::LoadIconPtr(const QString& name) const {
  if (!m_Reader) return nullptr;
  QByteArray bytes = ReadFile(name);
  if (bytes.isEmpty()) return nullptr;
  // Every size the .ico holds, read from memory.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  auto icon = std::make_unique<QIcon>();
  do {
    const QImage image = reader.read();
    if (!image.isNull()) icon->addPixmap(QPixmap::fromImage(image));
  } while (reader.jumpToNextImage());
  return icon;
}

QIcon ZResPack::LoadIcon(const QString& name) const {
  auto icon = LoadIconPtr(name);
  return icon ? *icon : QIcon();
}

int ZResPack::GetEntryCount() const { return m_Reader ? static_cast<int>(m_Reader->Entries().size()) : 0; }

std::vector<ZipEntryInfo> ZResPack::GetFileInfoList() const {
  return m_Reader ? m_Reader->Entries() : std::vector<ZipEntryInfo>();
}

ZipEntryInfo ZResPack::GetEntryInfo(int index) const {
  if (!m_Reader || index < 0 || index >= GetEntryCount()) return {};
  return m_Reader->Entries()[static_cast<size_t>(index)];
}

std::pair<int, int> ZResPack::GetSizeInfo() const {
  if (!m_Reader) return {0, 0};
  int64_t sum = 0;
  for (const ZipEntryInfo& e : m_Reader->Entries()) {
    if (e.isFile) sum += e.size;
  }
  return {static_cast<int>(m_Reader->DeviceSize()), static_cast<int>(sum)};
}

bool ZResPack::UnzipAll(const QString& destDir, const QString& busName) const {
  // A damaged archive unpacks nothing: that is no success.
  if (!m_Reader || !m_Reader->IsReadable()) return false;
  UnzipProgress p{m_Path, destDir, QString(), QString(), kZipStatusEntryDone, 0};
  for (const ZipEntryInfo& e : m_Reader->Entries()) {
    if (e.isSymLink || IsSafeEntryPath(e.filePath)) continue;
    p.strItemName = e.filePath;
    p.strErrMsg = QStringLiteral("Unsafe entry path!    strFile:%1").arg(e.filePath);
    p.nStatus = kZipStatusFailed;
    Post(busName, p.ToJson());
    return false;
  }
  for (const ZipEntryInfo& e : m_Reader->Entries()) {
    const QString dest = destDir + QChar('/') + e.filePath;
    if (e.isDir) {
      CreateDirRecursive(dest);
    } else if (e.isFile) {
      if (!CreateDirRecursive(GetParentDirPath(dest))) {
        p.strItemName = e.filePath;
        p.strErrMsg = QStringLiteral("CreateDirectory fail!    strFile:%1").arg(dest);
        p.nStatus = kZipStatusFailed;
        p.nCompleteRate = 0;
        Post(busName, p.ToJson());
        return false;
      }
      const QByteArray bytes = m_Reader->FileData(e.filePath);
      // Never through a link planted below `destDir`; a failed write is passed over.
      foundation::WriteFileBelow(QFile::encodeName(NormalizePath(destDir)).toStdString(), e.filePath.toStdString(),
                                 {bytes.constData(), static_cast<size_t>(bytes.size())}, false);
      p.strItemName = e.filePath;
      p.strErrMsg.clear();
      p.nStatus = kZipStatusEntryDone;
      p.nCompleteRate = 0;
      Post(busName, p.ToJson());
    }
  }
  Post(busName, UnzipProgress{m_Path, destDir, QString(), QString(), kZipStatusFinished, 100}.ToJson());
  return true;
}

bool ParseJsonUtf8(const QByteArray& bytes, Json::Value& out) {
  if (bytes.isEmpty()) return false;
  const char* text = bytes.constData();
  if (bytes.startsWith(kUtf8Bom)) text += 3;
  return foundation::json::Parse(std::string(text), out);
}

bool IsSafeEntryPath(const QString& name) { return foundation::IsSafeZipEntryName(name.toStdString()); }

bool UnzipPackToDir(const QString& archive, const QString& destDir, const QString& busName) {
  ZResPack pack(archive);
  return pack.UnzipAll(destDir, busName);
}

bool ZipDirToFile(const QString& sourceDir, const QString& archive, const QString& busName) {
  const QString parent = GetParentDirPath(archive);
  if (!parent.isEmpty() && !CreateDirRecursive(parent)) return false;
  ZipWriter writer(archive);
  AddTree(writer, sourceDir, archive, busName);
  writer.Close();
  PostZipFinished(sourceDir, archive, busName);
  return true;
}

bool ZipBytesToMemory(QString sourceDir, QByteArray& out, const QString& busName) {
  out.clear();
  sourceDir.replace(QChar('\\'), QChar('/'));
  ZipWriter writer(&out);
  AddTree(writer, sourceDir, kMemoryArchiveName, busName);
  writer.Close();
  PostZipFinished(sourceDir, kMemoryArchiveName, busName);
  return true;
}

namespace {
ServiceSlot<ZResPack> g_ResPack("the resource pack (Res.rs)");
}  // namespace

void InstallResPack(ZResPack* pack) { g_ResPack.Install(pack); }

ZResPack& TheResPack() { return g_ResPack.Get(); }

}  // namespace penpanel
