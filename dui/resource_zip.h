#pragma once
// A zip archive held in memory (a skin archive): entries read by name.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace foundation {
class ZipReader;
}

namespace dui {

class ResourceZip {
 public:
  ResourceZip();
  ~ResourceZip();

  // False when the bytes are not a readable zip.
  bool Open(const QByteArray& bytes);
  bool IsOpen() const { return m_open; }
  // The entry's bytes; empty when missing, unreadable or above the size cap.
  QByteArray Read(const QString& name) const;
  QStringList Names() const;

 private:
  QByteArray m_bytes;
  std::unique_ptr<foundation::ZipReader> m_zip;  // over m_bytes
  bool m_open = false;
};

// Largest entry we read from a skin archive.
inline constexpr qint64 kMaxResourceEntry = 32ll << 20;

}  // namespace dui
