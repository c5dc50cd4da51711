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
// Owns the CLIPBOARD selection of the X display named by $DISPLAY from a window
// and thread of its own, made at the first text (x11_clipboard.cpp).
std::unique_ptr<IClipboard> CreateX11Clipboard();
std::unique_ptr<IServiceState> CreateProcServiceState();

}  // namespace platform
