#include "penhost/driver_services.h"

#include "foundation/log_file.h"
#include "penhost/keys/key_shell.h"
#include "platform/core/environment.h"
#include "platform/device/device_services.h"
#include "platform/display/displays.h"

namespace penhost {

DriverServices::DriverServices() = default;
DriverServices::~DriverServices() = default;
DriverServices::DriverServices(DriverServices&&) noexcept = default;
DriverServices& DriverServices::operator=(DriverServices&&) noexcept = default;

DriverServices CreateDriverServices(const platform::Environment& env) {
  DriverServices services;
  services.displays = platform::CreateDisplays(env);
  services.devices = platform::CreateDeviceServices(env);
  services.devices->SetProblemLog([](const std::string& line) { foundation::LogFile().WriteLog(line); });
  services.inject = platform::CreateInjectSeams(env);
  services.desktop = platform::CreateDesktopSeams(env);
  // The pen path asks the desktop several times per sample: answers stand until it changes.
  services.desktop.foreground = platform::CreateCachedForegroundWindows(std::move(services.desktop.foreground));
  services.keyShell = keys::CreateKeyShell(env, *services.desktop.clipboard);
  services.programDir = platform::ExecutableDir();
  return services;
}

}  // namespace penhost
