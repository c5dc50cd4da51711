#include "dui/resource_zip.h"

#include <string>

#include "foundation/zip_archive.h"

namespace dui {

ResourceZip::ResourceZip() : m_zip(std::make_unique<foundation::ZipReader>()) {}
ResourceZip::~ResourceZip() = default;

bool ResourceZip::Open(const QByteArray& bytes) {
  m_zip->Close();
  m_bytes = bytes;
  m_open = !m_bytes.isEmpty() && m_zip->OpenMemory(m_bytes.constData(), static_cast<size_t>(m_bytes.size()));
  if (!m_open) m_bytes.clear();
  return m_open;
}

QByteArray ResourceZip::Read(const QString& name) const {
  if (!m_open) return {};
  QString entry = name;
  entry.replace('\\', '/');
  std::string bytes;
  if (!m_zip->Read(entry.toStdString(), bytes, static_cast<uint64_t>(kMaxResourceEntry))) return {};
  return QByteArray(bytes.data(), static_cast<int>(bytes.size()));
}

QStringList ResourceZip::Names() const {
  QStringList names;
  if (!m_open) return names;
  for (const foundation::ZipEntryInfo& e : m_zip->Entries()) names << QString::fromStdString(e.name);
  return names;
}

}  // namespace dui
