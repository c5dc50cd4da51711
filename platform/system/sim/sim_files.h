#pragma once
// Reading and appending the simulation's files. The platform layer sits
// below foundation's JSON helpers, so callers check every value's type here
// before reading it (jsoncpp throws on a mismatch).

#include <json/value.h>

#include <filesystem>
#include <string_view>

namespace platform::sim {

// False when the file is missing, unreadable or not JSON; `out` is then null.
bool ReadJsonFile(const std::filesystem::path& file, Json::Value& out);

// Appends `value` as one compact line; the line goes out in one write.
bool AppendJsonLine(const std::filesystem::path& file, const Json::Value& value);

// The member `key` of an object, or null (also when `obj` is no object).
const Json::Value& MemberOf(const Json::Value& obj, std::string_view key);

}  // namespace platform::sim
