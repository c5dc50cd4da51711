#include "penpanel/base/base64_hex.h"

#include <algorithm>
#include <cstdio>

namespace penpanel {
namespace {

const std::string kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
constexpr char kPad = '=';

int SextetOf(char c) {
  const size_t i = kBase64Alphabet.find(c);
  return i == std::string::npos || i == 64 ? -1 : static_cast<int>(i);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void EraseAll(std::string& s, const std::string& what) {
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p)) s.erase(p, what.size());
}

}  // namespace

int Base64Encode(const uint8_t* bytes, int length, std::string& out) {
  if (!bytes || length < 1) return -1;
  for (int i = 0; i < length; i += 3) {
    const int n = std::min(3, length - i);
    uint32_t group = bytes[i] << 16;
    if (n > 1) group |= bytes[i + 1] << 8;
    if (n > 2) group |= bytes[i + 2];
    out += kBase64Alphabet[(group >> 18) & 63];
    out += kBase64Alphabet[(group >> 12) & 63];
    out += n > 1 ? kBase64Alphabet[(group >> 6) & 63] : kPad;
    out += n > 2 ? kBase64Alphabet[group & 63] : kPad;
  }
  return 0;
}

int Base64Decode(std::string& text, std::vector<uint8_t>& out) {
  std::erase(text, '\n');
  std::erase(text, '\r');
  if (text.empty()) return -1;
  if (text.size() % 4 != 0) return -2;
  out.clear();
  for (size_t i = 0; i < text.size(); i += 4) {
    int s[4];
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      if (c == kPad) {
        if (k < 2) return -2;
        const uint32_t group = (s[0] << 18) | (s[1] << 12) | (k == 3 ? s[2] << 6 : 0);
        out.push_back(static_cast<uint8_t>(group >> 16));
        if (k == 3) out.push_back(static_cast<uint8_t>(group >> 8));
        return 0;
      }
      s[k] = SextetOf(c);
      if (s[k] < 0) return -2;
    }
    const uint32_t group = (s[0] << 18) | (s[1] << 12) | (s[2] << 6) | s[3];
    out.push_back(static_cast<uint8_t>(group >> 16));
    out.push_back(static_cast<uint8_t>(group >> 8));
    out.push_back(static_cast<uint8_t>(group));
  }
  return 0;
}

std::string BytesToHexText(const uint8_t* bytes, int length, bool with0x, bool withSpace) {
  std::string out;
  char buf[8];
  for (int i = 0; bytes && i < length; ++i) {
    std::snprintf(buf, sizeof buf, with0x ? "0x%02x" : "%02x", bytes[i]);
    out += buf;
    if (withSpace) out += ' ';
  }
  return out;
}

bool HexTextToBytes(std::string text, std::vector<uint8_t>& out) {
  EraseAll(text, " ");
  EraseAll(text, "0x");
  if (text.size() % 2 != 0) return false;
  for (size_t i = 0; i < text.size(); i += 2) {
    // A pair keeps the value of its valid leading part.
    const int hi = HexDigit(text[i]);
    const int lo = HexDigit(text[i + 1]);
    out.push_back(static_cast<uint8_t>(hi < 0 ? 0 : (lo < 0 ? hi : hi * 16 + lo)));
  }
  return true;
}

}  // namespace penpanel
