#pragma once
// Qt's view of foundation's zip layer (Qt 5's own zip classes are private
// API). Reads from a file or from bytes in memory; writes to a file or to a
// byte array.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

namespace penpanel {

struct ZipEntryInfo {
  QString filePath;
  bool isDir = false;
  bool isFile = false;
  bool isSymLink = false;
  uint32_t permissions = 0;
  uint32_t crc = 0;
  qint64 size = 0;
  QDateTime lastModified;
};

class ZipReader {
 public:
  explicit ZipReader(const QString& path);
  explicit ZipReader(QByteArray bytes);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  bool IsReadable() const;
  const std::vector<ZipEntryInfo>& Entries() const { return m_Entries; }
  // The bytes of a file entry; empty when missing or damaged.
  QByteArray FileData(const QString& name) const;
  qint64 DeviceSize() const { return m_DeviceSize; }

 private:
  void Load();

  QByteArray m_Bytes;  // the archive in memory, when read from memory
  struct State;
  std::unique_ptr<State> m_State;
  std::vector<ZipEntryInfo> m_Entries;
  qint64 m_DeviceSize = 0;
};

class ZipWriter {
 public:
  explicit ZipWriter(const QString& path);  // truncates
  explicit ZipWriter(QByteArray* target);   // written on Close
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  bool IsWritable() const;
  bool AddFile(const QString& name, const QByteArray& data);
  bool Close();

 private:
  QByteArray* m_Target = nullptr;
  struct State;
  std::unique_ptr<State> m_State;
};

}  // namespace penpanel
