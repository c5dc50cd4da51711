#pragma once
// Reading the settings files' JSON framing: an optional UTF-8 byte-order mark,
// the JSON text, and zero bytes after it (the shipped and the user's files end
// with one).

#include <json/value.h>

#include <filesystem>
#include <string_view>

namespace penhost::settings {

// The member `key` of `obj`; null when absent or `obj` is no object.
const Json::Value& MemberOf(const Json::Value& obj, std::string_view key);
// The text of a string value without copying it; empty for other types.
std::string_view StringView(const Json::Value& v);

// Parses the text up to its first zero byte; false for empty or invalid JSON.
bool ParseSettingsText(std::string_view text, Json::Value& out);
// Reads and parses a whole file; false when it is missing, unreadable or bad.
bool ReadSettingsFile(const std::filesystem::path& path, Json::Value& out);
// Compact form followed by one zero byte, as both programs write the file.
std::string ToSettingsText(const Json::Value& doc);

}  // namespace penhost::settings
