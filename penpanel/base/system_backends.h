#pragma once
// The desktop backends the base functions use (displays, the autostart list,
// the service state, the clipboard, the foreground window), picked once by
// the program and installed for its lifetime: the simulation when
// $PENSUITE_SIM_DIR is set, else Linux.

#include <memory>

#include "penpanel/base/installed_service.h"
#include "platform/system/desktop_seams.h"

namespace platform {
class IAutoStart;
class IDisplays;
struct Environment;
}  // namespace platform

namespace penpanel {

struct SystemBackends {
  SystemBackends();
  ~SystemBackends();
  SystemBackends(SystemBackends&&) noexcept;
  SystemBackends& operator=(SystemBackends&&) noexcept;

  std::unique_ptr<platform::IDisplays> displays;
  // The system's list needs rights this process may lack: the user's over it.
  std::unique_ptr<platform::IAutoStart> autoStart;
  platform::DesktopSeams desktop;  // foreground window, clipboard, service state
  // The simulated desktop: no pointer injection; its clipboard and its
  // programs are the simulation's.
  bool simulated = false;
};

SystemBackends CreateSystemBackends(const platform::Environment& env);

void InstallSystemBackends(SystemBackends* backends);
SystemBackends& TheSystemBackends();

// Installed for its lifetime; without an argument, picked from this process's environment.
class InstalledSystemBackends : public ScopedService<SystemBackends, &InstallSystemBackends> {
 public:
  InstalledSystemBackends();
  explicit InstalledSystemBackends(SystemBackends backends);
};

}  // namespace penpanel
