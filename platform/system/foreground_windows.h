#pragma once
// The desktop's foreground window, the window under the cursor, the process
// behind a window and a window's visible children: what the foreground-
// application rule and the pen's Wintab activation need. A Linux backend
// (X11) and a simulation kept in $PENSUITE_SIM_DIR implement it.

#include <atomic>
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

  // Counts the desktop changes the answers above depend on: the foreground
  // window, the window tree, a window's process. The cursor's moves are not
  // counted. A backend that cannot tell gives a new number on every call (the
  // default), so nothing cached against it is ever reused. Safe from any thread.
  virtual uint64_t ChangeCount() {
    static std::atomic<uint64_t> calls{0};
    return ++calls;
  }
  // The window under the cursor for one pen sample. `fresh` reads it now; else
  // a caching layer may give the window it read last while nothing counted by
  // ChangeCount happened and that reading is recent (the default reads now).
  virtual DesktopWindowId GetSampleWindowUnderCursor(bool /*fresh*/) { return GetWindowUnderCursor(); }
};

// The desktop of a stream of pen samples: answers from what it read while
// `inner`'s ChangeCount stays, the window under the cursor for at most
// kSampleWindowMaxAgeMs unless a sample asks for it fresh. Safe from any thread.
constexpr uint64_t kSampleWindowMaxAgeMs = 25;
std::unique_ptr<IForegroundWindows> CreateCachedForegroundWindows(std::unique_ptr<IForegroundWindows> inner);

// The simulation when env.simDir is set, else the X11 backend (which reports
// no foreground window when there is no display).
std::unique_ptr<IForegroundWindows> CreateForegroundWindows(const Environment& env);

}  // namespace platform
