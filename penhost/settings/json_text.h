#pragma once
// The settings files' JSON as Penhost needs it beyond foundation's readers
// (foundation/sys_helpers.h ReadJsonFile/ParseJsonText take the byte-order
// mark and the trailing zero byte; foundation/key_func_rec.h EKeySettingText
// is the text both programs write): string values without a copy.

#include <json/value.h>

#include <string_view>

namespace penhost::settings {

// The text of a string value without copying it; empty for other types.
std::string_view StringView(const Json::Value& v);

}  // namespace penhost::settings
