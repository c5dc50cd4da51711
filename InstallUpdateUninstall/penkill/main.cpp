// penkill: ends this user's processes that have a system copy of the Wintab
// library mapped, so the installer can replace it. No window, no arguments,
// no output.

#include "InstallUpdateUninstall/common/system_paths.h"
#include "InstallUpdateUninstall/penkill/penkill.h"

int main() {
  tools::InstallSystemPaths(tools::SystemPathsFromEnvironment());
  penkill::EndWintabProcesses();
  return 0;
}
