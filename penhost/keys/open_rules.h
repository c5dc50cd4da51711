#pragma once
// The texts key functions hand to the desktop: the address rule of an
// "open program or address" function and the command line of a plug-in.

#include <string>
#include <string_view>

namespace penhost::keys {

inline constexpr const char* kWwwPrefix = "www.";

// `path` as it is opened: a bare host name ending in ".com", ".net" or ".cn"
// gets "www." in front unless it has it. Texts with a scheme, a folder, a
// drive, a port or a user ("https://a.com", "C:\run.com", "a/b.cn", "u@a.net")
// are files or full addresses and stay as they are.
std::string AddressForOpen(std::string_view path);

// The Json= block a plug-in starts with: {"cmd": command, "LangName": lang}.
std::string PluginCommandLine(std::string_view command, std::string_view langName);

}  // namespace penhost::keys
