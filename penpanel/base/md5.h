#pragma once
// MD5 digests (RFC 1321) as lower-case hexadecimal texts.

#include <QString>

#include <cstdint>
#include <string>

namespace penpanel {

struct Md5Context {
  uint32_t bits[2];   // message length in bits, low word first
  uint32_t state[4];
  uint8_t block[64];
};

void Md5Init(Md5Context& ctx);
void Md5Update(Md5Context& ctx, const uint8_t* bytes, size_t length);
void Md5Final(Md5Context& ctx, uint8_t out[16]);
void Md5Transform(uint32_t state[4], const uint8_t block[64]);

std::string Md5HexDigest(const void* bytes, int length);
// Over the UTF-16 code units, low byte first, without a terminator.
QString GetStringMd5(const QString& text);
std::wstring GetWideStringMd5(const std::wstring& text);
std::string GetStdStringMd5(const std::string& bytes);
std::string GetFileMd5(const QString& path);  // empty when unreadable

}  // namespace penpanel
