#pragma once
// Text helpers of the settings model: trimming, ASCII case and the file-name
// parts of Windows or POSIX paths ("\" and "/" both separate folders).

#include <string>
#include <string_view>

namespace penhost::settings {

std::string TrimBlanks(std::string_view text);
std::string LowerAscii(std::string_view text);
std::string UpperAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
// Views into `text`, for the per-sample paths that must not allocate.
std::string_view TrimView(std::string_view text);
std::string_view FileNameView(std::string_view path);
std::string_view FileTitleView(std::string_view path);
// The part after the last separator, extension kept.
std::string FileNameOfPath(std::string_view path);
// The file name without the part from its last ".".
std::string FileTitleOfPath(std::string_view path);

}  // namespace penhost::settings
