#include "foundation/display_lists.h"

#include <algorithm>
#include <utility>

#include "foundation/text_convert.h"

namespace foundation {
namespace {

struct DpiScale {
  int dpi;
  float scale;
};
// Only these steps count; any other DPI (96 included) is 1.0.
constexpr DpiScale kDpiScales[] = {{120, 1.25f}, {144, 1.5f}, {168, 1.75f}, {192, 2.0f}};
constexpr float kNeutralScale = 1.0f;

template <class T>
void SortByDeviceName(std::vector<T>& items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const T& a, const T& b) { return a.deviceName < b.deviceName; });
}

// Starts from the point (0, 0), so the origin always lies inside the bound.
void Unite(ZRect& bound, const ZRect& r) {
  bound.left = std::min(bound.left, r.left);
  bound.top = std::min(bound.top, r.top);
  bound.right = std::max(bound.right, r.right);
  bound.bottom = std::max(bound.bottom, r.bottom);
}

bool FindMonitor(platform::IDisplays& displays, uint64_t hMonitor, ZMonitorInfo& out) {
  ZMonitorList monitors;
  monitors.Refresh(displays);
  for (const ZMonitorInfo& m : monitors.Items()) {
    if (m.hMonitor == hMonitor) {
      out = m;
      return true;
    }
  }
  return false;
}

}  // namespace

int ZMonitorList::Refresh(platform::IDisplays& displays) {
  m_Monitors.clear();
  for (platform::MonitorDevice& m : displays.EnumMonitors()) {
    m_Monitors.push_back(
        ZMonitorInfo{m.handle, std::move(m.name), m.enumRect, m.monitorRect, m.workRect, m.primary});
  }
  SortByDeviceName(m_Monitors);
  return GetCount();
}

bool ZMonitorList::GetPrimary(ZMonitorInfo& out) const {
  auto it = std::find_if(m_Monitors.begin(), m_Monitors.end(), [](const ZMonitorInfo& m) { return m.primary; });
  if (it == m_Monitors.end()) return false;
  out = *it;
  return true;
}

bool ZMonitorList::GetAt(int index, ZMonitorInfo& out) const {
  if (index < 0 || index >= GetCount()) return false;
  out = m_Monitors[index];
  return true;
}

bool ZDisplayList::EnumDisplays(platform::IDisplays& displays) {
  m_Displays.clear();
  for (platform::DisplayDevice& d : displays.EnumDisplaySettings()) {
    m_Displays.push_back(ZDisplayInfo{d.x, d.y, d.width, d.height, 0, 0, std::move(d.name)});
  }
  SortByDeviceName(m_Displays);
  return !m_Displays.empty();
}

bool ZDisplayList::Refresh(platform::IDisplays& displays) {
  ZMonitorList monitors;
  monitors.Refresh(displays);
  EnumDisplays(displays);
  if (monitors.GetCount() != GetCount()) {
    // A display without its monitor (or the reverse): the two lists would no
    // longer pair up by position, so the monitors stand in for the displays.
    m_Displays.clear();
    for (const ZMonitorInfo& m : monitors.Items()) {
      const ZRect& r = m.monitorRect;
      m_Displays.push_back(ZDisplayInfo{r.left, r.top, r.right - r.left, r.bottom - r.top, kRebuiltDisplayMliw,
                                        kRebuiltDisplayMlih, m.deviceName});
    }
  }
  return !m_Displays.empty();
}

bool ZDisplayList::GetAt(int index, ZDisplayInfo& out) const {
  if (index < 0 || index >= GetCount()) return false;
  out = m_Displays[index];
  return true;
}

ZRect GetDisplaysBoundRect(platform::IDisplays& displays) {
  ZDisplayList list;
  list.Refresh(displays);
  ZRect bound;
  for (const ZDisplayInfo& d : list.Items()) Unite(bound, ZRect{d.x, d.y, d.x + d.width, d.y + d.height});
  return bound;
}

ZRect GetMonitorsBoundRect(platform::IDisplays& displays) {
  ZMonitorList list;
  list.Refresh(displays);
  ZRect bound;
  for (const ZMonitorInfo& m : list.Items()) Unite(bound, m.monitorRect);
  return bound;
}

float GetMonitorScaleFactor(platform::IDisplays& displays, uint64_t hMonitor) {
  ZMonitorInfo monitor;
  if (!FindMonitor(displays, hMonitor, monitor)) return kNeutralScale;
  int32_t monitorWidth = monitor.monitorRect.right - monitor.monitorRect.left;
  if (monitorWidth <= 0) return kNeutralScale;  // no width to scale against; never divide by it
  ZDisplayList list;
  list.Refresh(displays);
  for (const ZDisplayInfo& d : list.Items()) {
    if (EqualsNoCaseAscii(d.deviceName, monitor.deviceName))
      return static_cast<float>(d.width) / static_cast<float>(monitorWidth);
  }
  return kNeutralScale;
}

float GetMonitorDpiScale(platform::IDisplays& displays, uint64_t hMonitor) {
  const int dpi = displays.GetMonitorDpi(hMonitor);
  for (const DpiScale& step : kDpiScales) {
    if (step.dpi == dpi) return step.scale;
  }
  return kNeutralScale;
}

}  // namespace foundation
