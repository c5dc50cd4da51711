#pragma once
// The programs the user sees on the desktop: the processes owning a top-level
// window as the window manager lists them (EWMH _NET_CLIENT_LIST with each
// window's _NET_WM_PID), and the icon a program's desktop entry names.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace platform {

// The process ids of the client windows, each once, in the manager's order;
// windows without a process id are left out. An error when there is no X
// display or no window manager publishes the list.
Result<std::vector<uint32_t>> ListClientWindowPids();

// The Icon value of the desktop entry that starts the program `exePath`:
// the first entry (below $XDG_DATA_HOME, then each of $XDG_DATA_DIRS, in
// "applications") whose TryExec or Exec program has the executable's file
// name. An icon name or an absolute file; nullopt when no entry names one.
std::optional<std::string> FindDesktopEntryIcon(const std::string& exePath);

}  // namespace platform
