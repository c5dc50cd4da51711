#pragma once
// Simulated desktop: the screens listed in `displays.json` of the simulation
// folder, read again at every call so a test or the demo can change the
// desktop between two calls. Displays and monitors are listed separately, so
// a display without its monitor (or the reverse) can be simulated:
//
//   {
//     "displays": [{"name": "DISPLAY1", "x": 0, "y": 0, "width": 1920, "height": 1080}],
//     "monitors": [{"name": "DISPLAY1",
//                   "rect": {"left": 0, "top": 0, "right": 1920, "bottom": 1080},
//                   "work": {"left": 0, "top": 0, "right": 1920, "bottom": 1040},
//                   "primary": true, "dpi": 96, "handle": 1}]
//   }
//
// "work" defaults to "rect", "primary" to false, "dpi" to 96 and "handle" to
// the monitor's position in "monitors" plus one. A display without a name or
// a whole position and size, or a monitor without a name or a whole "rect", is
// left out, as an unreadable screen is. No file (or no valid JSON) is a
// desktop without screens.

#include "platform/display/displays.h"

#include <filesystem>

namespace platform {

inline constexpr const char* kSimDisplaysFile = "displays.json";

class SimDisplays final : public IDisplays {
 public:
  explicit SimDisplays(std::filesystem::path simDir);

  std::vector<DisplayDevice> EnumDisplaySettings() override;
  std::vector<MonitorDevice> EnumMonitors() override;
  int GetMonitorDpi(uint64_t handle) override;

 private:
  std::filesystem::path m_File;
};

}  // namespace platform
