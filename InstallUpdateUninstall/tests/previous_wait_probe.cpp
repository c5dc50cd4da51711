// Stands in for the installer waiting for a previous version's removal: starts
// <argv[1]>/uninstall as the installer does and waits for it as the
// installation does, giving up after argv[2] milliseconds. Exit code 0 when
// the wait ended by itself, 1 when it had to give up, 2 when nothing started.

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/common/system_paths.h"
#include "InstallUpdateUninstall/workers/install_obj.h"
#include "platform/system/process.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  tools::InstallSystemPaths(tools::SystemPathsFromEnvironment());
  Json::Value config(Json::objectValue);
  config["ProjectName"] = "Penpanel";
  tools::SetSuiteConfig(config);
  if (!setup::RunPreviousUninstaller(argv[1], false)) return 2;
  static std::atomic<bool> stop{false};
  const int limitMs = std::stoi(argv[2]);
  std::thread([limitMs] {
    std::this_thread::sleep_for(std::chrono::milliseconds(limitMs));
    stop = true;
  }).detach();
  platform::ExitProcessNow(setup::WaitForPreviousUninstaller(&stop) ? 0 : 1);
}
