#pragma once
// The desktop's foreground window, the window under the cursor, the process
// behind a window and a window's visible children: what the foreground-
// application rule and the pen's Wintab activation need. A Linux backend
// (X11) and a simulation kept in $PENSUITE_SIM_DIR implement it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct Environment;

// A window as the backend knows it; 0 is no window.
using DesktopWindowId = uint64_t;

class IForegroundWindows {
 public:
  virtual ~IForegroundWindows() = default;
  // 0 when there is no foreground window (or no desktop at all).
  virtual DesktopWindowId GetForegroundWindow() = 0;
  // Executable path of the process that owns `window`; empty when unknown.
  virtual std::string GetWindowProcessPath(DesktopWindowId window) = 0;
  // Every visible window below `window`, in walk order (depth first).
  virtual std::vector<DesktopWindowId> GetVisibleChildren(DesktopWindowId window) = 0;
  // The application window under the cursor; 0 over the bare desktop.
  virtual DesktopWindowId GetWindowUnderCursor() = 0;
  // Id of the process that owns `window`; 0 when unknown.
  virtual uint32_t GetWindowProcessId(DesktopWindowId window) = 0;
  // Brings `window` to the front with the keyboard focus; false when it is
  // gone or cannot be activated.
  virtual bool ActivateWindow(DesktopWindowId window) = 0;
};

// The simulation when env.simDir is set, else the X11 backend (which reports
// no foreground window when there is no display).
std::unique_ptr<IForegroundWindows> CreateForegroundWindows(const Environment& env);

}  // namespace platform
