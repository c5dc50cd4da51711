#pragma once
// Reading and appending the simulation's files. Their values are read
// through the type-checked helpers of platform/core/json_util.h.

#include <json/value.h>

#include <filesystem>

#include "platform/core/result.h"

namespace platform::sim {

// The file's JSON; an error when it is missing, unreadable or not JSON.
Result<Json::Value> ReadJsonFile(const std::filesystem::path& file);

// Appends `value` as one compact line; the line goes out in one write.
Result<void> AppendJsonLine(const std::filesystem::path& file, const Json::Value& value);

}  // namespace platform::sim
