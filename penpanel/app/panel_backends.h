#pragma once
// PanelBackends: the platform backends Penpanel runs on — the desktop's
// (displays, the autostart list, the service state, the clipboard, the
// foreground window) and the global hot keys — picked once from the process
// environment by RunPenpanel (the simulation when $PENSUITE_SIM_DIR is set,
// else Linux) and handed to AppServices, which owns them.

#include <memory>

#include "penpanel/base/system_backends.h"
#include "platform/hotkey/global_hot_keys.h"

namespace penpanel {

struct PanelBackends {
  SystemBackends system;  // installed for the base functions while the application lives
  std::unique_ptr<platform::IGlobalHotKeys> hotKeys;
};

PanelBackends CreatePanelBackends(const platform::Environment& env);

}  // namespace penpanel
