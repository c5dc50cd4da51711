// Stands in for Uninstall in the tests of the removal machinery's process
// steps: moves itself to the temporary folder as Uninstall does; the copy
// writes its own path and its Json= block to PROBE_OUT and deletes itself.

#include <cstdlib>
#include <fstream>
#include <string>

#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/common/system_paths.h"
#include "InstallUpdateUninstall/workers/uninstall_obj.h"
#include "platform/core/environment.h"
#include "platform/core/json_util.h"

int main() {
  tools::InstallSystemPaths(tools::SystemPathsFromEnvironment());
  Json::Value config(Json::objectValue);
  config["ProjectName"] = "Penpanel";
  tools::SetSuiteConfig(config);
  if (uninstall::RelaunchFromTemp()) return 0;
  Json::Value block;
  uninstall::ReadCmdLineJson(block);
  std::ofstream(std::getenv("PROBE_OUT")) << platform::ExecutablePath().string() << "\n"
                                          << platform::json::ToCompact(block) << "\n";
  uninstall::DeleteSelfLater();
}
