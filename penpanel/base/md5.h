#pragma once
// MD5 digests (RFC 1321) as lower-case hexadecimal texts, computed by Qt's
// QCryptographicHash.

#include <QCryptographicHash>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

namespace penpanel {

// An incremental digest: Md5Init, any number of Md5Update, then Md5Final.
struct Md5Context {
  QCryptographicHash hash{QCryptographicHash::Md5};
};

void Md5Init(Md5Context& ctx);
void Md5Update(Md5Context& ctx, const uint8_t* bytes, size_t length);
void Md5Final(Md5Context& ctx, uint8_t out[16]);

std::string Md5HexDigest(const void* bytes, int length);
// Over the UTF-16 code units, low byte first, without a terminator.
QString GetStringMd5(const QString& text);
std::wstring GetWideStringMd5(const std::wstring& text);
std::string GetStdStringMd5(const std::string& bytes);
std::string GetFileMd5(const QString& path);  // empty when unreadable

}  // namespace penpanel
