#pragma once
// The suite's Json= command-line block: one argument "Json=" + text +
// "JsonEnd", where text is a JSON text with every double quote written as
// "\@" so the block survives command-line quoting. A reader takes the text
// between "Json=" and the following "JsonEnd" and turns every "\@" back into
// a double quote.
//
// That plain scheme is ambiguous for values holding a backslash before "@"
// (JSON "\\@" would come back as "\"") or holding "JsonEnd" (the block would
// end early). The writer therefore first writes such "@" as \u0040 and every
// "JsonEnd" as "Json\u0045nd": both are ordinary JSON escapes, so every block
// stays a plain block and any plain reader gets the exact values back.

#include <json/value.h>

#include <string>
#include <string_view>

namespace foundation {

inline constexpr std::string_view kCmdLineJsonBegin = "Json=";
inline constexpr std::string_view kCmdLineJsonEnd = "JsonEnd";
inline constexpr std::string_view kCmdLineJsonQuote = "\\@";

// `jsonText` must be JSON text (what the escapes above assume).
std::string WrapCmdLineJson(std::string_view jsonText);

// The JSON text of the first block in `commandLine` (a whole command line or
// one argument); false when it holds no "Json=" or no "JsonEnd" after it.
bool UnwrapCmdLineJson(std::string_view commandLine, std::string& jsonText);

// UnwrapCmdLineJson, then parsed; false when there is no block or its text is
// not JSON (`out` is then unchanged).
bool ReadCmdLineJson(std::string_view commandLine, Json::Value& out);

}  // namespace foundation
