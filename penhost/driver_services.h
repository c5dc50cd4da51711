#pragma once
// DriverServices: the platform backends Penhost runs on — displays, devices,
// input injection, the desktop and the key functions' shell — picked once
// from the process environment by main() (the simulation when
// $PENSUITE_SIM_DIR is set, else Linux) and lent to every subsystem. Tests
// build the same subsystems on backends of their own.

#include <filesystem>
#include <memory>

#include "platform/inject/inject_seams.h"
#include "platform/system/desktop_seams.h"

namespace platform {
class IDeviceServices;
class IDisplays;
struct Environment;
}  // namespace platform
namespace penhost::keys {
class IKeyShell;
}

namespace penhost {

struct DriverServices {
  DriverServices();
  ~DriverServices();
  DriverServices(DriverServices&&) noexcept;
  DriverServices& operator=(DriverServices&&) noexcept;

  std::unique_ptr<platform::IDisplays> displays;
  std::unique_ptr<platform::IDeviceServices> devices;
  platform::InjectSeams inject;    // keyboard and mouse, virtual digitizer, pointer injection
  platform::DesktopSeams desktop;  // foreground window, clipboard, services
  std::unique_ptr<keys::IKeyShell> keyShell;
  std::filesystem::path programDir;  // the executable's folder: packs, tuning files
};

DriverServices CreateDriverServices(const platform::Environment& env);

}  // namespace penhost
