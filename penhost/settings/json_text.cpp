#include "penhost/settings/json_text.h"

#include "foundation/json_util.h"
#include "platform/core/file_io.h"

namespace penhost::settings {

namespace {
// The user's file is a few hundred kilobytes at most; refuse anything absurd.
constexpr uint64_t kMaxSettingsFileBytes = 64ull << 20;
}  // namespace

const Json::Value& MemberOf(const Json::Value& obj, std::string_view key) {
  static const Json::Value kNull;
  if (!obj.isObject()) return kNull;
  const Json::Value* found = obj.find(key.data(), key.data() + key.size());
  return found ? *found : kNull;
}

std::string_view StringView(const Json::Value& v) {
  const char* begin = nullptr;
  const char* end = nullptr;
  if (!v.isString() || !v.getString(&begin, &end)) return {};
  return {begin, static_cast<size_t>(end - begin)};
}

bool ParseSettingsText(std::string_view text, Json::Value& out) {
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  return foundation::json::Parse(text, out);
}

bool ReadSettingsFile(const std::filesystem::path& path, Json::Value& out) {
  auto bytes = platform::ReadWholeFile(path, kMaxSettingsFileBytes);
  return bytes && ParseSettingsText(*bytes, out);
}

std::string ToSettingsText(const Json::Value& doc) {
  std::string text = foundation::json::ToCompact(doc);
  text.push_back('\0');
  return text;
}

}  // namespace penhost::settings
