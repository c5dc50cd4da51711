#include "dui/resource_zip.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>

namespace dui {

namespace {

// minizip reading from a byte array.
struct MemStream {
  const char* data;
  uint64_t size;
  uint64_t pos;
};

voidpf MemOpen(voidpf opaque, const void*, int) {
  auto* src = static_cast<MemStream*>(opaque);
  return new MemStream{src->data, src->size, 0};
}
uLong MemRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* s = static_cast<MemStream*>(stream);
  uint64_t n = std::min<uint64_t>(size, s->size - s->pos);
  std::memcpy(buf, s->data + s->pos, n);
  s->pos += n;
  return static_cast<uLong>(n);
}
uLong MemWrite(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T MemTell(voidpf, voidpf stream) { return static_cast<MemStream*>(stream)->pos; }
long MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<MemStream*>(stream);
  uint64_t base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = s->pos;
  else if (origin == ZLIB_FILEFUNC_SEEK_END) base = s->size;
  if (offset > s->size || base + offset > s->size) return -1;
  uint64_t target = base + offset;
  s->pos = target;
  return 0;
}
int MemClose(voidpf, voidpf stream) {
  delete static_cast<MemStream*>(stream);
  return 0;
}
int MemError(voidpf, voidpf) { return 0; }

class MemUnzip {
 public:
  explicit MemUnzip(const QByteArray& bytes) : m_src{bytes.constData(), static_cast<uint64_t>(bytes.size()), 0} {
    zlib_filefunc64_def f{};
    f.zopen64_file = MemOpen;
    f.zread_file = MemRead;
    f.zwrite_file = MemWrite;
    f.ztell64_file = MemTell;
    f.zseek64_file = MemSeek;
    f.zclose_file = MemClose;
    f.zerror_file = MemError;
    f.opaque = &m_src;
    if (!bytes.isEmpty()) m_zip = unzOpen2_64("mem", &f);
  }
  ~MemUnzip() {
    if (m_zip) unzClose(m_zip);
  }
  unzFile get() const { return m_zip; }

 private:
  MemStream m_src;
  unzFile m_zip = nullptr;
};

}  // namespace

bool ResourceZip::Open(const QByteArray& bytes) {
  MemUnzip z(bytes);
  m_open = z.get() != nullptr;
  m_bytes = m_open ? bytes : QByteArray();
  return m_open;
}

QByteArray ResourceZip::Read(const QString& name) const {
  if (!m_open) return {};
  MemUnzip z(m_bytes);
  if (!z.get()) return {};
  QString entry = name;
  entry.replace('\\', '/');
  if (unzLocateFile(z.get(), entry.toUtf8().constData(), 1) != UNZ_OK) return {};
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(z.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return {};
  if (info.uncompressed_size == 0 || info.uncompressed_size > static_cast<uint64_t>(kMaxResourceEntry)) return {};
  if (unzOpenCurrentFile(z.get()) != UNZ_OK) return {};
  QByteArray out(static_cast<int>(info.uncompressed_size), '\0');
  int got = unzReadCurrentFile(z.get(), out.data(), static_cast<unsigned>(out.size()));
  // CRC is checked at close
  int closed = unzCloseCurrentFile(z.get());
  if (got != out.size() || closed != UNZ_OK) return {};
  return out;
}

QStringList ResourceZip::Names() const {
  QStringList names;
  if (!m_open) return names;
  MemUnzip z(m_bytes);
  if (!z.get()) return names;
  for (int r = unzGoToFirstFile(z.get()); r == UNZ_OK; r = unzGoToNextFile(z.get())) {
    char buf[1024];
    if (unzGetCurrentFileInfo64(z.get(), nullptr, buf, sizeof buf, nullptr, 0, nullptr, 0) == UNZ_OK)
      names << QString::fromUtf8(buf);
  }
  return names;
}

}  // namespace dui
