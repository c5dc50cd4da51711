/*
 * Converts between one command-line string and an argument list, with the quoting rules Windows
 * programs use. JoinCommandLine writes quotes and backslashes so that SplitCommandLine reads the
 * same arguments back.
 */
#include "platform/system/command_line.h"

namespace platform {

namespace {
bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

bool NeedsQuotes(const std::string& arg) {
  // Without quotes an empty argument would vanish between two separators.
  if (arg.empty()) return true;
  return arg.find_first_of(" \t\n\v\"") != std::string::npos;
}
}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view text) {
  std::vector<std::string> args;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    while (i < n && IsSeparator(text[i])) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    for (; i < n; ++i) {
      char c = text[i];
      if (c == '\\') {
        size_t slashes = 0;
        while (i < n && text[i] == '\\') {
          ++slashes;
          ++i;
        }
        // Backslashes are special only before a quote: each pair gives one, and an odd one left
        // over makes the quote literal. Three and a quote give one backslash and a quote
        // character.
        if (i < n && text[i] == '"') {
          arg.append(slashes / 2, '\\');
          if (slashes % 2 == 1) {
            arg += '"';
            continue;
          }
          --i;  // the quote itself is handled by the next round
          continue;
        }
        arg.append(slashes, '\\');
        --i;
        continue;
      }
      if (c == '"') {
        // Inside quotes, a doubled quote stands for one quote character and the quoted part goes
        // on.
        if (quoted && i + 1 < n && text[i + 1] == '"') {
          arg += '"';
          ++i;
          continue;
        }
        quoted = !quoted;
        continue;
      }
      if (!quoted && IsSeparator(c)) break;
      arg += c;
    }
    args.push_back(std::move(arg));
  }
  return args;
}

std::string JoinCommandLine(const std::vector<std::string>& args) {
  std::string out;
  for (const std::string& arg : args) {
    if (!out.empty()) out += ' ';
    if (!NeedsQuotes(arg)) {
      out += arg;
      continue;
    }
    out += '"';
    size_t slashes = 0;
    for (char c : arg) {
      if (c == '\\') {
        ++slashes;
        continue;
      }
      if (c == '"') {
        // Doubles the pending backslashes and adds one for the quote: one before a quote becomes
        // three.
        out.append(slashes * 2 + 1, '\\');
      } else {
        out.append(slashes, '\\');
      }
      slashes = 0;
      out += c;
    }
    out.append(slashes * 2, '\\');  // the closing quote must stay a quote
    out += '"';
  }
  return out;
}

}  // namespace platform
