#pragma once
// GB2312 helpers over GBK bytes: Chinese-character test, pinyin initials,
// half- and full-width forms; and the fixed byte-substitution pair.

#include <string>

namespace penpanel {

bool IsGb2312Hanzi(wchar_t c);
void PinyinInitialOfCode(int areaPosCode, char& out);
void GetPinyinInitials(const char* gbk, char* out);  // `out` needs strlen(gbk) + 1
std::string HalfWidthToFullWidth(const std::string& gbk);
std::string FullWidthToHalfWidth(const std::string& gbk);

std::string SubstEncode(const std::string& bytes);
std::string SubstDecode(const std::string& bytes);
unsigned char SubstTableIndex(unsigned char c);
// The pair over a buffer in place; an absent buffer changes nothing.
void SubstituteBytes(unsigned char* buffer, int length);
void ReverseSubstituteBytes(unsigned char* buffer, int length);

}  // namespace penpanel
