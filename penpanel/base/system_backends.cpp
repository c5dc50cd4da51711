#include "penpanel/base/system_backends.h"

#include "platform/core/environment.h"
#include "platform/display/displays.h"
#include "platform/system/autostart.h"

namespace penpanel {
namespace {

ServiceSlot<SystemBackends> g_Backends("the desktop backends");

}  // namespace

SystemBackends::SystemBackends() = default;
SystemBackends::~SystemBackends() = default;
SystemBackends::SystemBackends(SystemBackends&&) noexcept = default;
SystemBackends& SystemBackends::operator=(SystemBackends&&) noexcept = default;

SystemBackends CreateSystemBackends(const platform::Environment& env) {
  SystemBackends backends;
  backends.displays = platform::CreateDisplays(env);
  backends.autoStart = platform::CreateAutoStart(env);
  backends.desktop = platform::CreateDesktopSeams(env);
  backends.simulated = env.simDir.has_value();
  return backends;
}

void InstallSystemBackends(SystemBackends* backends) { g_Backends.Install(backends); }

SystemBackends& TheSystemBackends() { return g_Backends.Get(); }

InstalledSystemBackends::InstalledSystemBackends()
    : InstalledSystemBackends(CreateSystemBackends(platform::FromEnvironment())) {}

InstalledSystemBackends::InstalledSystemBackends(SystemBackends backends) : ScopedService(std::move(backends)) {}

}  // namespace penpanel
