// The Json= command-line block and command-line splitting. The first byte
// picks what the rest is: a JSON text, one string value, or a command line.
// Whatever is wrapped must come back equal, through our reader and through
// the plain rule alone; a command line is only read, and splitting must be
// the inverse of joining.

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/cmdline_json.h"
#include "foundation/json_helpers.h"
#include "platform/system/command_line.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string PlainUnwrap(const std::string& block) {
  std::string text = block.substr(5, block.size() - 5 - 7);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\\@") == 0) {
      out += '"';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void CheckRoundTrip(const Json::Value& doc) {
  const std::string text = foundation::json::ToCompact(doc);
  Json::Value expected;
  // Only what the JSON library itself reads back is ours to check.
  if (!foundation::json::Parse(text, expected) || !(expected == doc)) return;
  const std::string block = foundation::WrapCmdLineJson(text);
  Check(block.rfind("Json=", 0) == 0);
  Check(block.find("JsonEnd") == block.size() - 7);
  Check(block.find('"') == std::string::npos);
  Json::Value back;
  Check(foundation::ReadCmdLineJson(block, back) && back == expected);
  Json::Value plain;
  Check(foundation::json::Parse(PlainUnwrap(block), plain) && plain == expected);
  Check(foundation::ReadCmdLineJson(platform::JoinCommandLine({"prog", block}), back) && back == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0: {
      Json::Value doc;
      if (foundation::json::Parse(rest, doc)) CheckRoundTrip(doc);
      break;
    }
    case 1: {
      Json::Value doc(Json::objectValue);
      doc["v"] = rest;
      doc[rest] = true;
      CheckRoundTrip(doc);
      break;
    }
    default: {
      Json::Value out;
      foundation::ReadCmdLineJson(rest, out);
      auto args = platform::SplitCommandLine(rest);
      Check(platform::SplitCommandLine(platform::JoinCommandLine(args)) == args);
      break;
    }
  }
  return 0;
}
