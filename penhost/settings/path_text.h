#pragma once
// Text helpers of the settings model: blank trimming (TrimView is
// foundation's TrimBlanks; TrimBlanks here gives an owned string), ASCII upper
// case (model codes) and allocation-free views of a path's file name and title
// for the per-sample look-ups. "\" and "/" both separate folders; a bare name
// is its own file name.

#include <string>
#include <string_view>

namespace penhost::settings {

std::string TrimBlanks(std::string_view text);
std::string UpperAscii(std::string_view text);
// Views into `text`, for the per-sample paths that must not allocate.
std::string_view TrimView(std::string_view text);
std::string_view FileNameView(std::string_view path);
std::string_view FileTitleView(std::string_view path);

}  // namespace penhost::settings
