#pragma once
// The desktop seams of one process, picked once from its environment.

#include <memory>

#include "platform/system/clipboard.h"
#include "platform/system/foreground_windows.h"
#include "platform/system/service_state.h"

namespace platform {

struct DesktopSeams {
  std::unique_ptr<IForegroundWindows> foreground;
  std::unique_ptr<IClipboard> clipboard;
  std::unique_ptr<IServiceState> services;
};

DesktopSeams CreateDesktopSeams(const Environment& env);

// The process's seams, made from FromEnvironment() at first use; every member
// is set. The backends may be called from any thread.
DesktopSeams& Desktop();

}  // namespace platform
