// Stands in for Uninstall in the tests of the removal machinery's process
// steps. PROBE_MODE=relaunch: moves itself to the temporary folder as
// Uninstall does; the copy writes its own path and its Json= block to
// PROBE_OUT and deletes itself. PROBE_MODE=linger: waits half a second, then
// leaves the file "lingered" beside itself (a previous version's removal).

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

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
  const char* mode = std::getenv("PROBE_MODE");
  if (mode != nullptr && std::string(mode) == "linger") {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::ofstream((platform::ExecutableDir() / "lingered").string()) << "done";
    return 0;
  }
  if (uninstall::RelaunchFromTemp()) return 0;
  Json::Value block;
  uninstall::ReadCmdLineJson(block);
  std::ofstream(std::getenv("PROBE_OUT")) << platform::ExecutablePath().string() << "\n"
                                          << platform::json::ToCompact(block) << "\n";
  uninstall::DeleteSelfLater();
}
