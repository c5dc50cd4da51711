#include "foundation/program_args.h"

#include <cstdio>
#include <string_view>

#include "foundation/version.h"

namespace foundation {

std::string SuiteVersion() { return PENSUITE_VERSION; }

std::optional<int> AnswerVersionOrHelp(int argc, char** argv, const ProgramHelp& help) {
  if (argc < 2 || argv[1] == nullptr) return std::nullopt;
  const std::string_view arg = argv[1];
  if (arg == "--version") {
    std::printf("%s %s\n", help.name, PENSUITE_VERSION);
  } else if (arg == "--help") {
    std::printf("Usage: %s%s%s\n%s\n\n  --help     show this text and exit\n  --version  show the version and exit\n",
                help.name, *help.usage ? " " : "", help.usage, help.summary);
  } else {
    return std::nullopt;
  }
  std::fflush(stdout);
  return 0;
}

}  // namespace foundation
