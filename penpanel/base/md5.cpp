#include "penpanel/base/md5.h"

#include "penpanel/base/buffer_file.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

namespace penpanel {
namespace {

constexpr uint32_t kInit[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

uint32_t Rotl(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

std::string Hex(const uint8_t digest[16]) {
  char buf[33];
  for (int i = 0; i < 16; ++i) std::snprintf(buf + 2 * i, 3, "%02x", digest[i]);
  return std::string(buf, 32);
}

std::vector<uint8_t> Utf16Le(const QString& text) {
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(text.size()) * 2);
  for (const QChar c : text) {
    bytes.push_back(static_cast<uint8_t>(c.unicode() & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c.unicode() >> 8));
  }
  return bytes;
}

}  // namespace

void Md5Init(Md5Context& ctx) {
  ctx.bits[0] = ctx.bits[1] = 0;
  std::memcpy(ctx.state, kInit, sizeof kInit);
}

void Md5Transform(uint32_t state[4], const uint8_t block[64]) {
  uint32_t m[16];
  for (int i = 0; i < 16; ++i) {
    m[i] = block[i * 4] | (block[i * 4 + 1] << 8) | (block[i * 4 + 2] << 16) |
           (static_cast<uint32_t>(block[i * 4 + 3]) << 24);
  }
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t f;
    int g;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    const uint32_t next = b + Rotl(a + f + kSine[i] + m[g], kShift[i]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

void Md5Update(Md5Context& ctx, const uint8_t* bytes, size_t length) {
  size_t used = (ctx.bits[0] >> 3) & 63;
  const uint64_t bits = ((static_cast<uint64_t>(ctx.bits[1]) << 32) | ctx.bits[0]) + (uint64_t(length) << 3);
  ctx.bits[0] = static_cast<uint32_t>(bits);
  ctx.bits[1] = static_cast<uint32_t>(bits >> 32);
  while (length > 0) {
    const size_t take = std::min(length, 64 - used);
    std::memcpy(ctx.block + used, bytes, take);
    used += take;
    bytes += take;
    length -= take;
    if (used == 64) {
      Md5Transform(ctx.state, ctx.block);
      used = 0;
    }
  }
}

void Md5Final(Md5Context& ctx, uint8_t out[16]) {
  uint8_t lengthBytes[8];
  for (int i = 0; i < 4; ++i) {
    lengthBytes[i] = static_cast<uint8_t>(ctx.bits[0] >> (8 * i));
    lengthBytes[4 + i] = static_cast<uint8_t>(ctx.bits[1] >> (8 * i));
  }
  const size_t used = (ctx.bits[0] >> 3) & 63;
  const size_t padLen = used < 56 ? 56 - used : 120 - used;
  uint8_t pad[64] = {0x80};
  Md5Update(ctx, pad, padLen);
  Md5Update(ctx, lengthBytes, 8);
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 4; ++k) out[i * 4 + k] = static_cast<uint8_t>(ctx.state[i] >> (8 * k));
  }
}

std::string Md5HexDigest(const void* bytes, int length) {
  Md5Context ctx;
  Md5Init(ctx);
  if (bytes && length > 0) Md5Update(ctx, static_cast<const uint8_t*>(bytes), static_cast<size_t>(length));
  uint8_t digest[16];
  Md5Final(ctx, digest);
  return Hex(digest);
}

QString GetStringMd5(const QString& text) {
  const std::vector<uint8_t> bytes = Utf16Le(text);
  return QString::fromLatin1(Md5HexDigest(bytes.data(), static_cast<int>(bytes.size())).c_str());
}

std::wstring GetWideStringMd5(const std::wstring& text) {
  return GetStringMd5(QString::fromStdWString(text)).toStdWString();
}

std::string GetStdStringMd5(const std::string& bytes) {
  return Md5HexDigest(bytes.data(), static_cast<int>(bytes.size()));
}

std::string GetFileMd5(const QString& path) {
  ZBuffer buffer;
  if (!buffer.LoadFromFile(path)) return {};
  return Md5HexDigest(buffer.Data(), buffer.size());
}

}  // namespace penpanel
