#pragma once
// The X11 desktop through XRandR: one screen per output driven by an active
// CRTC, named after the output ("HDMI-1"), the same names Qt reports for its
// screens. X has no separate scaled view, so displays and monitors describe
// the same rectangles. Each call opens its own connection to $DISPLAY; without
// one the desktop has no screens.

#include "platform/display/displays.h"

namespace platform {

class XrandrDisplays final : public IDisplays {
 public:
  std::vector<DisplayDevice> EnumDisplaySettings() override;
  // Handles are the outputs' X ids. When no output is marked primary, the one
  // at the origin is (a desktop always has a primary monitor there).
  std::vector<MonitorDevice> EnumMonitors() override;
  // The Xft.dpi resource, else 96: X keeps one logical DPI for all screens.
  int GetMonitorDpi(uint64_t handle) override;
};

// The DPI named by "Xft.dpi:" in the resource string the server keeps on the
// root window (null when there is none), rounded; 96 when absent or unusable.
// Parsed by hand to keep clear of Xrm's process-wide tables.
int ParseXftDpi(const char* resources);

}  // namespace platform
