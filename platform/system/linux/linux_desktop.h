#pragma once
// The Linux backends of the desktop seams.

#include <memory>

#include "platform/system/clipboard.h"
#include "platform/system/foreground_windows.h"
#include "platform/system/service_state.h"

namespace platform {

// EWMH _NET_ACTIVE_WINDOW and _NET_WM_PID on the X display named by $DISPLAY;
// without a window manager, the input focus and raising the window stand in.
std::unique_ptr<IForegroundWindows> CreateX11ForegroundWindows();
std::unique_ptr<IClipboard> CreateUnsupportedClipboard();
std::unique_ptr<IServiceState> CreateProcServiceState();

}  // namespace platform
