/*
 * Builds two texts for the desktop: the address to open, decided on a lower-case copy of the path,
 * and a plug-in's command line, wrapped from compact JSON.
 */
#include "penhost/keys/open_rules.h"

#include <json/value.h>

#include <array>

#include "foundation/cmdline_json.h"
#include "foundation/json_helpers.h"
#include "foundation/text_convert.h"

namespace penhost::keys {
namespace {

// Compared with the lower-case text after the last dot, so entries need lower case and no dot.
constexpr std::array<std::string_view, 3> kWebExtensions = {"com", "net", "cn"};

// Characters that make a text more than a host name.
constexpr std::string_view kNotInHostName = "/\\:@ \t";

}  // namespace

std::string AddressForOpen(std::string_view path) {
  if (path.empty()) return {};
  const std::string lower = foundation::ToLowerAscii(path);
  const size_t dot = lower.rfind('.');
  if (dot == std::string::npos) return std::string(path);
  const std::string_view ext = std::string_view(lower).substr(dot + 1);
  bool web = false;
  for (std::string_view e : kWebExtensions) web = web || ext == e;
  if (!web || lower.starts_with(kWwwPrefix)) return std::string(path);
  if (lower.find_first_of(kNotInHostName) != std::string::npos) return std::string(path);
  return kWwwPrefix + std::string(path);
}

std::string PluginCommandLine(std::string_view command, std::string_view langName) {
  Json::Value obj(Json::objectValue);
  obj["cmd"] = std::string(command);
  obj["LangName"] = std::string(langName);
  return foundation::WrapCmdLineJson(foundation::json::ToCompact(obj));
}

}  // namespace penhost::keys
