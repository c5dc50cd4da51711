#pragma once
// The settings files' JSON as Penhost needs it beyond foundation's readers
// (foundation/sys_helpers.h ReadJsonFile/ParseJsonText take the byte-order
// mark and the trailing zero byte): string values without a copy, and the
// text both programs write.

#include <json/value.h>

#include <string>
#include <string_view>

namespace penhost::settings {

// The text of a string value without copying it; empty for other types.
std::string_view StringView(const Json::Value& v);

// Compact form followed by one zero byte, as both programs write the file.
std::string ToSettingsText(const Json::Value& doc);

}  // namespace penhost::settings
