#include "penpanel/base/gb2312.h"

#include "penpanel/base/string_util.h"

#include <array>

namespace penpanel {
namespace {

struct PinyinRange {
  int first;
  int last;
  char letter;
};

constexpr PinyinRange kPinyinRanges[] = {
    {1601, 1636, 'A'}, {1637, 1832, 'B'}, {1833, 2077, 'C'}, {2078, 2273, 'D'}, {2274, 2301, 'E'},
    {2302, 2432, 'F'}, {2433, 2593, 'G'}, {2594, 2786, 'H'}, {2787, 3105, 'J'}, {3106, 3211, 'K'},
    {3212, 3471, 'L'}, {3472, 3634, 'M'}, {3635, 3721, 'N'}, {3722, 3729, 'O'}, {3730, 3857, 'P'},
    {3858, 4026, 'Q'}, {4027, 4085, 'R'}, {4086, 4389, 'S'}, {4390, 4557, 'T'}, {4558, 4683, 'W'},
    {4684, 4924, 'X'}, {4925, 5248, 'Y'}, {5249, 5589, 'Z'}};

constexpr unsigned char kFullWidthLead = 0xA3;
constexpr unsigned char kFullSpaceByte = 0xA1;

// A permutation of the byte values with 0 fixed: multiplying by an odd number
// modulo 256 permutes the bytes and keeps 0 at 0.
const std::array<unsigned char, 256>& SubstTable() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>((i * 167) & 0xFF);
    return t;
  }();
  return table;
}

std::string ReadAsCText(const std::string& s) { return std::string(s.c_str()); }

}  // namespace

bool IsGb2312Hanzi(wchar_t c) {
  const std::string gbk = WideToGbk(std::wstring(1, c));
  if (gbk.size() != 2) return false;
  const auto b0 = static_cast<unsigned char>(gbk[0]);
  const auto b1 = static_cast<unsigned char>(gbk[1]);
  return b0 >= 0xB0 && b0 <= 0xF7 && b1 >= 0xA1 && b1 <= 0xFE;
}

void PinyinInitialOfCode(int code, char& out) {
  for (const PinyinRange& r : kPinyinRanges) {
    if (code >= r.first && code <= r.last) {
      out = r.letter;
      return;
    }
  }
}

void GetPinyinInitials(const char* gbk, char* out) {
  if (!out) return;
  size_t n = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(gbk); p && *p;) {
    if (*p < 0x80) {
      ++p;
    } else if (*p > 0xA0 && p[1] > 0xA0) {
      char letter = '?';  // codes outside every range
      PinyinInitialOfCode((p[0] - 0xA0) * 100 + (p[1] - 0xA0), letter);
      out[n++] = letter;
      p += 2;
    } else {
      ++p;
    }
  }
  out[n] = '\0';
}

std::string HalfWidthToFullWidth(const std::string& gbk) {
  std::string out;
  for (size_t i = 0; i < gbk.size(); ++i) {
    const auto b = static_cast<unsigned char>(gbk[i]);
    if (b >= 0x21 && b <= 0x7F) {
      out += static_cast<char>(kFullWidthLead);
      out += static_cast<char>(b + 0x80);
    } else if (b == ' ') {
      out += static_cast<char>(kFullSpaceByte);
      out += static_cast<char>(kFullSpaceByte);
    } else {
      // A two-byte character (or any other lead byte) goes over whole.
      out += gbk[i];
      if (i + 1 < gbk.size()) out += gbk[++i];
    }
  }
  return out;
}

std::string FullWidthToHalfWidth(const std::string& gbk) {
  std::string out;
  for (size_t i = 0; i < gbk.size(); ++i) {
    const auto b = static_cast<unsigned char>(gbk[i]);
    const bool hasNext = i + 1 < gbk.size();
    const auto next = hasNext ? static_cast<unsigned char>(gbk[i + 1]) : 0;
    if (b == kFullWidthLead && hasNext) {
      out += static_cast<char>(next - 0x80);
      ++i;
    } else if (b == kFullSpaceByte && next == kFullSpaceByte) {
      out += ' ';
      ++i;
    } else if (b > kFullWidthLead && hasNext) {
      out += gbk[i];
      out += gbk[++i];
    } else {
      out += gbk[i];
    }
  }
  return out;
}

unsigned char SubstTableIndex(unsigned char c) {
  if (c == 0) return 0;
  const auto& t = SubstTable();
  for (int i = 1; i < 256; ++i) {
    if (t[i] == c) return static_cast<unsigned char>(i);
  }
  return 0;
}

std::string SubstEncode(const std::string& bytes) {
  std::string out = bytes;
  for (char& c : out) c = static_cast<char>(SubstTable()[static_cast<unsigned char>(c)]);
  return ReadAsCText(out);
}

std::string SubstDecode(const std::string& bytes) {
  std::string out = bytes;
  for (char& c : out) c = static_cast<char>(SubstTableIndex(static_cast<unsigned char>(c)));
  return ReadAsCText(out);
}

void SubstituteBytes(unsigned char* buffer, int length) {
  for (int i = 0; buffer && i < length; ++i) buffer[i] = SubstTable()[buffer[i]];
}

void ReverseSubstituteBytes(unsigned char* buffer, int length) {
  for (int i = 0; buffer && i < length; ++i) buffer[i] = SubstTableIndex(buffer[i]);
}

}  // namespace penpanel
