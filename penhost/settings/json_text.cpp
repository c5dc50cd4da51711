#include "penhost/settings/json_text.h"

#include "foundation/json_util.h"

namespace penhost::settings {

std::string_view StringView(const Json::Value& v) {
  const char* begin = nullptr;
  const char* end = nullptr;
  if (!v.isString() || !v.getString(&begin, &end)) return {};
  return {begin, static_cast<size_t>(end - begin)};
}

std::string ToSettingsText(const Json::Value& doc) {
  std::string text = foundation::json::ToCompact(doc);
  text.push_back('\0');
  return text;
}

}  // namespace penhost::settings
