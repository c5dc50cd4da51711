#include "penpanel/base/buffer_file.h"

#include "penpanel/base/path_util.h"

#include <QFile>
#include <QSaveFile>

#include <cstring>

namespace penpanel {

bool ZBuffer::Create(int n) { return Alloc(n > 0 ? static_cast<uint32_t>(n) : 0); }

void ZBuffer::Assign(const void* bytes, int n) {
  Alloc(n > 0 ? static_cast<uint32_t>(n) : 0);
  if (bytes && n > 0 && Data()) std::memcpy(Data(), bytes, static_cast<size_t>(n));
}

void ZBuffer::Copy(const ZBuffer& other) { Assign(other.Data(), other.size()); }

bool ZBuffer::Append(const void* bytes, int n) {
  if (!bytes || n < 1) return false;
  foundation::ZBuffer grown;
  if (!grown.Alloc(Size() + static_cast<uint32_t>(n))) return false;
  if (Size() > 0) std::memcpy(grown.Data(), Data(), Size());
  std::memcpy(grown.Data() + Size(), bytes, static_cast<size_t>(n));
  static_cast<foundation::ZBuffer&>(*this) = std::move(grown);
  return true;
}

bool ZBuffer::LoadFromFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const qint64 size = file.size();
  if (size >= 0x7FFFFFFF || !Alloc(static_cast<uint32_t>(size))) {
    Clear();
    return false;
  }
  if (size > 0 && file.read(reinterpret_cast<char*>(Data()), size) != size) {
    Clear();
    return false;
  }
  return true;
}

bool ZBuffer::SaveToFile(const QString& path) const { return SaveBytesToFile(Data() ? Data() : reinterpret_cast<const uint8_t*>(""), size(), path); }

bool SaveBytesToFile(const void* bytes, int n, const QString& path) {
  if (!bytes) return false;
  const QString p = NormalizePath(path);
  const QString parent = GetParentDirPath(p);
  if (!parent.isEmpty()) CreateDirRecursive(parent);
  QSaveFile file(p);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (n > 0 && file.write(static_cast<const char*>(bytes), n) != n) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace penpanel
