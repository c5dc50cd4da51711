// penkill: ends this user's processes that have a system copy of the Wintab
// library mapped, so the installer can replace it. No window, no arguments
// (but --version and --help); a system copy that is not the suite's plain
// file is reported on stderr and its holders are left alone.

#include <cstdio>

#include "InstallUpdateUninstall/common/system_paths.h"
#include "InstallUpdateUninstall/penkill/penkill.h"
#include "foundation/program_args.h"

int main(int argc, char** argv) {
  if (const auto answered = foundation::AnswerVersionOrHelp(
          argc, argv, {"penkill", "", "Ends this user's processes that hold a system copy of the Wintab library."}))
    return *answered;
  tools::InstallSystemPaths(tools::SystemPathsFromEnvironment());
  for (const auto& [path, reason] : penkill::ForeignWintabCopies())
    std::fprintf(stderr, "penkill: %s is %s; its holders are left alone\n", path.c_str(), reason.c_str());
  penkill::EndWintabProcesses();
  return 0;
}
