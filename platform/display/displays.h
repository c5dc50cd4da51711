#pragma once
// The desktop's screens, as the screen mapping needs them in two views: the
// display settings (position and resolution in real pixels) and the monitors
// (rectangles in the process's coordinates, which differ when the desktop is
// scaled). Both lists come in system order; sorting is the caller's business.

#include "platform/core/rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct Environment;

// Right and bottom are outside.
using DisplayRect = Rect;

struct DisplayDevice {
  std::string name;  // e.g. "HDMI-1"; the same name as the monitor on that screen
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

struct MonitorDevice {
  uint64_t handle = 0;  // stable while the monitor stays attached
  std::string name;
  DisplayRect enumRect;  // the rectangle the enumeration passes
  DisplayRect monitorRect;
  DisplayRect workRect;
  bool primary = false;
};

class IDisplays {
 public:
  virtual ~IDisplays() = default;
  // Every display whose current settings can be read. Empty without a desktop.
  virtual std::vector<DisplayDevice> EnumDisplaySettings() = 0;
  // Every monitor whose information can be read. Empty without a desktop.
  virtual std::vector<MonitorDevice> EnumMonitors() = 0;
  // Horizontal dots per inch of the monitor; 0 when no such monitor is known.
  virtual int GetMonitorDpi(uint64_t handle) = 0;
};

// The simulation when `env.simDir` is set, else the X11 (XRandR) desktop.
std::unique_ptr<IDisplays> CreateDisplays(const Environment& env);

}  // namespace platform
