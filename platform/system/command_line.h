#pragma once
// Command-line text and argument vectors. Programs of the suite start each
// other with argument vectors; where a caller still hands over one parameter
// text, it is split by the conventional rules of such texts: arguments are
// separated by spaces or tabs, double quotes group, and backslashes escape a
// quote (2n backslashes + quote: n backslashes and a grouping quote; 2n+1
// backslashes + quote: n backslashes and a literal quote; "" inside a group is
// a literal quote). Backslashes elsewhere are literal, so paths survive.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::vector<std::string> SplitCommandLine(std::string_view text);

// The inverse: arguments joined by single spaces, quoted where needed, so
// that SplitCommandLine(JoinCommandLine(a)) == a.
std::string JoinCommandLine(const std::vector<std::string>& args);

}  // namespace platform
