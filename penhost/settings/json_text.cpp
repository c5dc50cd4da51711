#include "penhost/settings/json_text.h"


namespace penhost::settings {

std::string_view StringView(const Json::Value& v) {
  const char* begin = nullptr;
  const char* end = nullptr;
  if (!v.isString() || !v.getString(&begin, &end)) return {};
  return {begin, static_cast<size_t>(end - begin)};
}

}  // namespace penhost::settings
