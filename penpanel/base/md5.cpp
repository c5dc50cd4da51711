#include "penpanel/base/md5.h"

#include "penpanel/base/buffer_file.h"

#include <QByteArray>

#include <cstring>

namespace penpanel {
namespace {

QByteArray Utf16Le(const QString &text) {
  QByteArray bytes;
  bytes.reserve(text.size() * 2);
  for (const QChar c : text) {
    bytes.append(static_cast<char>(c.unicode() & 0xFF));
    bytes.append(static_cast<char>(c.unicode() >> 8));
  }
  return bytes;
}

std::string HexOf(const QByteArray &bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Md5)
      .toHex()
      .toStdString();
}

} // namespace

void Md5Init(Md5Context &ctx) { ctx.hash.reset(); }

void Md5Update(Md5Context &ctx, const uint8_t *bytes, size_t length) {
  ctx.hash.addData(reinterpret_cast<const char *>(bytes),
                   static_cast<int>(length));
}

void Md5Final(Md5Context &ctx, uint8_t out[16]) {
  const QByteArray digest = ctx.hash.result();
  std::memcpy(out, digest.constData(), 16);
}

std::string Md5HexDigest(const void *bytes, int length) {
  if (!bytes || length <= 0)
    return HexOf(QByteArray());
  return HexOf(
      QByteArray::fromRawData(static_cast<const char *>(bytes), length));
}

QString GetStringMd5(const QString &text) {
  return QString::fromStdString(HexOf(Utf16Le(text)));
}

std::wstring GetWideStringMd5(const std::wstring &text) {
  return GetStringMd5(QString::fromStdWString(text)).toStdWString();
}

std::string GetStdStringMd5(const std::string &bytes) {
  return Md5HexDigest(bytes.data(), static_cast<int>(bytes.size()));
}

std::string GetFileMd5(const QString &path) {
  ZBuffer buffer;
  if (!buffer.LoadFromFile(path))
    return {};
  return Md5HexDigest(buffer.Data(), buffer.size());
}

} // namespace penpanel
