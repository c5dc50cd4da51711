#pragma once
// Text conversions. Text is UTF-8 here; "wide" text is UTF-16 (std::u16string,
// never wchar_t), used where bytes are fixed as UTF-16LE. The 8-bit "ANSI"
// code page of the other desktop is UTF-8 on Linux, so those conversions are
// the UTF-8 ones. Malformed input never fails: each bad sequence becomes
// U+FFFD, as the system converters do.

#include <string>
#include <string_view>

namespace foundation {

std::u16string Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::u16string_view wide);

std::string Utf8ToAnsi(std::string_view utf8);
std::string WideToAnsi(std::u16string_view wide);
std::u16string AnsiToWide(std::string_view ansi);

// UTF-16LE bytes and wide text; an odd last byte is dropped.
std::u16string Utf16LeToWide(std::string_view bytes);
std::string WideToUtf16Le(std::u16string_view wide);

// Lower-casing and comparison of ASCII letters only: paths, file titles and
// filters are compared this way; other characters stay as they are.
std::string ToLowerAscii(std::string_view text);
bool EqualsNoCaseAscii(std::string_view a, std::string_view b);

// `text` without the blanks (space, tab, CR, LF, VT, FF) at either end; a
// view into `text`, so per-sample callers need not allocate.
std::string_view TrimBlanks(std::string_view text);

}  // namespace foundation
