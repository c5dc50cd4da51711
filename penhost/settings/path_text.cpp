#include "penhost/settings/path_text.h"

#include <algorithm>

#include "foundation/text_convert.h"

namespace penhost::settings {

namespace {
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string_view TrimView(std::string_view text) { return foundation::TrimBlanks(text); }

std::string TrimBlanks(std::string_view text) { return std::string(TrimView(text)); }

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), Upper);
  return out;
}

std::string_view FileNameView(std::string_view path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view FileTitleView(std::string_view path) {
  std::string_view name = FileNameView(path);
  size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

}  // namespace penhost::settings
