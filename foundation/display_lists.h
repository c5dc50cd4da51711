#pragma once
// The desktop's screens as the screen mapping reads them: the display list
// (display settings, real pixels) and the monitor list (window-manager
// rectangles), both ordered by device name so that the n-th display and the
// n-th monitor are the same screen, plus their bounds and scale factors.
// Every function asks the display service again; the lists are the caller's
// own objects, with no shared state.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/displays.h"

namespace foundation {

using ZRect = platform::DisplayRect;

// The two further numbers of a display record rebuilt from a monitor; 0 and 0
// when the record comes from the display settings.
inline constexpr int32_t kRebuiltDisplayMliw = 480;
inline constexpr int32_t kRebuiltDisplayMlih = 260;

struct ZDisplayInfo {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t mliw = 0;
  int32_t mlih = 0;
  std::string deviceName;
};

struct ZMonitorInfo {
  uint64_t hMonitor = 0;
  std::string deviceName;
  ZRect enumRect;
  ZRect monitorRect;
  ZRect workRect;
  bool primary = false;
};

class ZMonitorList {
 public:
  // Lists the monitors whose information can be read, sorted by device name;
  // returns their count.
  int Refresh(platform::IDisplays& displays);
  // The first monitor flagged primary; false when none is.
  bool GetPrimary(ZMonitorInfo& out) const;
  bool GetAt(int index, ZMonitorInfo& out) const;
  int GetCount() const { return static_cast<int>(m_Monitors.size()); }
  const std::vector<ZMonitorInfo>& Items() const { return m_Monitors; }
  void Clear() { m_Monitors.clear(); }

 private:
  std::vector<ZMonitorInfo> m_Monitors;
};

class ZDisplayList {
 public:
  // Lists the displays whose settings can be read, sorted by device name;
  // true when there is one.
  bool EnumDisplays(platform::IDisplays& displays);
  // EnumDisplays, rebuilt from the monitors when the two counts differ; true
  // when the list is not empty.
  bool Refresh(platform::IDisplays& displays);
  bool GetAt(int index, ZDisplayInfo& out) const;
  int GetCount() const { return static_cast<int>(m_Displays.size()); }
  const std::vector<ZDisplayInfo>& Items() const { return m_Displays; }
  void Clear() { m_Displays.clear(); }

 private:
  std::vector<ZDisplayInfo> m_Displays;
};

// The union of all display (monitor) rectangles and the point (0, 0);
// {0, 0, 0, 0} when there are none.
ZRect GetDisplaysBoundRect(platform::IDisplays& displays);
ZRect GetMonitorsBoundRect(platform::IDisplays& displays);

// Display-settings width of the monitor's display over its monitor width;
// 1.0 when the monitor or a display of its name (any case) is not found.
float GetMonitorScaleFactor(platform::IDisplays& displays, uint64_t hMonitor);
// The monitor's DPI as a scale: 120 → 1.25, 144 → 1.5, 168 → 1.75, 192 → 2.0,
// anything else 1.0.
float GetMonitorDpiScale(platform::IDisplays& displays, uint64_t hMonitor);

}  // namespace foundation
