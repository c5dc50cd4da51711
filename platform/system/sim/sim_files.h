#pragma once
// Reading and appending the simulation's files. Their values are read
// through the type-checked helpers of platform/core/json_util.h.

#include <json/value.h>

#include <filesystem>

namespace platform::sim {

// False when the file is missing, unreadable or not JSON; `out` is then null.
bool ReadJsonFile(const std::filesystem::path& file, Json::Value& out);

// Appends `value` as one compact line; the line goes out in one write.
bool AppendJsonLine(const std::filesystem::path& file, const Json::Value& value);

}  // namespace platform::sim
