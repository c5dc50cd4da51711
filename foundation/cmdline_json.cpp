#include "foundation/cmdline_json.h"

#include "foundation/json_helpers.h"

namespace foundation {

namespace {
// In JSON text an "@" can follow a backslash only as the second half of an
// escaped backslash; "JsonEnd" can only stand inside a string.
std::string EscapeForBlock(std::string_view json) {
  constexpr std::string_view kAt = "\\u0040";
  constexpr std::string_view kEndInString = "Json\\u0045nd";
  std::string out;
  out.reserve(json.size() + 16);
  for (size_t i = 0; i < json.size(); ++i) {
    char c = json[i];
    if (c == '@' && i > 0 && json[i - 1] == '\\') {
      out += kAt;
    } else if (c == 'J' && json.substr(i, kCmdLineJsonEnd.size()) == kCmdLineJsonEnd) {
      out += kEndInString;
      i += kCmdLineJsonEnd.size() - 1;
    } else {
      out += c;
    }
  }
  return out;
}
}  // namespace

std::string WrapCmdLineJson(std::string_view jsonText) {
  std::string out(kCmdLineJsonBegin);
  for (char c : EscapeForBlock(jsonText)) {
    if (c == '"') {
      out += kCmdLineJsonQuote;
    } else {
      out += c;
    }
  }
  out += kCmdLineJsonEnd;
  return out;
}

bool UnwrapCmdLineJson(std::string_view commandLine, std::string& jsonText) {
  size_t begin = commandLine.find(kCmdLineJsonBegin);
  if (begin == std::string_view::npos) return false;
  begin += kCmdLineJsonBegin.size();
  size_t end = commandLine.find(kCmdLineJsonEnd, begin);
  if (end == std::string_view::npos) return false;
  std::string_view block = commandLine.substr(begin, end - begin);
  std::string text;
  text.reserve(block.size());
  for (size_t i = 0; i < block.size(); ++i) {
    if (block.substr(i, kCmdLineJsonQuote.size()) == kCmdLineJsonQuote) {
      text += '"';
      ++i;
    } else {
      text += block[i];
    }
  }
  jsonText = std::move(text);
  return true;
}

bool ReadCmdLineJson(std::string_view commandLine, Json::Value& out) {
  std::string text;
  return UnwrapCmdLineJson(commandLine, text) && json::Parse(text, out);
}

}  // namespace foundation
