#include "penpanel/base/qt_zip.h"

#include <QFile>
#include <QFileInfo>

#include <string>

#include "foundation/zip_archive.h"

namespace penpanel {
namespace {

// Entries a QByteArray can hold.
constexpr uint64_t kMaxEntrySize = 0x7FFFFFFE;

QDateTime ToQt(const foundation::ZipTime& t) {
  return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

foundation::ZipTime Now() {
  const QDateTime now = QDateTime::currentDateTime();
  return {now.date().year(), now.date().month(), now.date().day(),
          now.time().hour(), now.time().minute(), now.time().second()};
}

}  // namespace

struct ZipReader::State {
  foundation::ZipReader zip;
};

ZipReader::ZipReader(const QString& path) : m_State(std::make_unique<State>()) {
  m_State->zip.OpenFile(QFile::encodeName(path).toStdString());
  m_DeviceSize = QFileInfo(path).size();
  Load();
}

ZipReader::ZipReader(QByteArray bytes) : m_Bytes(std::move(bytes)), m_State(std::make_unique<State>()) {
  m_DeviceSize = m_Bytes.size();
  m_State->zip.OpenMemory(m_Bytes.constData(), static_cast<size_t>(m_Bytes.size()));
  Load();
}

ZipReader::~ZipReader() = default;

bool ZipReader::IsReadable() const { return m_State->zip.IsOpen(); }

void ZipReader::Load() {
  for (const foundation::ZipEntryInfo& f : m_State->zip.Entries()) {
    ZipEntryInfo e;
    e.filePath = QString::fromUtf8(f.name.c_str());
    e.isSymLink = f.symlink;
    e.isDir = f.folder;
    e.isFile = !e.isDir && !e.isSymLink;
    e.permissions = f.permissions;
    e.crc = f.crc;
    e.size = static_cast<qint64>(f.size);
    e.lastModified = ToQt(f.modified);
    m_Entries.push_back(std::move(e));
  }
}

QByteArray ZipReader::FileData(const QString& name) const {
  std::string bytes;
  if (!m_State->zip.Read(name.toUtf8().toStdString(), bytes, kMaxEntrySize)) return {};
  return QByteArray(bytes.data(), static_cast<int>(bytes.size()));
}

struct ZipWriter::State {
  foundation::ZipWriter zip;
};

ZipWriter::ZipWriter(const QString& path) : m_State(std::make_unique<State>()) {
  m_State->zip.CreateFile(QFile::encodeName(path).toStdString());
}

ZipWriter::ZipWriter(QByteArray* target) : m_Target(target), m_State(std::make_unique<State>()) {
  m_State->zip.CreateMemory();
}

ZipWriter::~ZipWriter() { Close(); }

bool ZipWriter::IsWritable() const { return m_State->zip.IsOpen(); }

bool ZipWriter::AddFile(const QString& name, const QByteArray& data) {
  return m_State->zip.Add(name.toUtf8().toStdString(), {data.constData(), static_cast<size_t>(data.size())}, Now());
}

bool ZipWriter::Close() {
  if (!m_State->zip.IsOpen()) return false;
  const bool ok = m_State->zip.Close();
  if (m_Target) {
    const std::string& bytes = m_State->zip.MemoryBytes();
    *m_Target = QByteArray(bytes.data(), static_cast<int>(bytes.size()));
  }
  return ok;
}

}  // namespace penpanel
