#pragma once
// Penpanel's process as a harness needs it: a private data and runtime
// folder, an offscreen QApplication that lives as long as the process, and
// the application's services with the device proxy and the command bus.

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "penpanel/app/app_services.h"
#include "penpanel/widgets/desktop.h"
#include "platform/core/environment.h"

namespace fuzz {

inline const penpanel::PanelServices& StartPanelApp(const char* name) {
  std::string pattern = std::string("/tmp/") + name + "-XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern.data());
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  setenv("PENSUITE_RUNTIME_DIR", (dir / "run").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::filesystem::create_directories(dir / "run");
  static int argc = 1;
  static std::string program = name;
  static char* argv[] = {program.data(), nullptr};
  new QApplication(argc, argv);
  static auto* const desktop = new penpanel::QtDesktop();
  // Lives for the process; nothing loaded, as a harness feeds what it tests.
  static auto* const services = new penpanel::AppServices(
      {.desktop = *desktop, .backends = penpanel::CreatePanelBackends(platform::FromEnvironment()), .load = false});
  services->MakeDriverLink();
  services->StartCmdBus();
  return services->Services();
}

}  // namespace fuzz
