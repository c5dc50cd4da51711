#pragma once
// The X11 desktop through XRandR: one screen per output driven by an active
// CRTC, named after the output ("HDMI-1"), the same names Qt reports for its
// screens. X has no separate scaled view, so displays and monitors describe
// the same rectangles. One connection to $DISPLAY is opened at the first call
// and kept (the pen path asks per sample; a connection per call was slow and,
// on a busy server, sometimes refused); without one the desktop has no
// screens, and the next call tries again.

#include <mutex>

#include "platform/display/displays.h"

struct _XDisplay;

namespace platform {

class XrandrDisplays final : public IDisplays {
 public:
  XrandrDisplays() = default;
  ~XrandrDisplays() override;
  XrandrDisplays(const XrandrDisplays&) = delete;
  XrandrDisplays& operator=(const XrandrDisplays&) = delete;

  std::vector<DisplayDevice> EnumDisplaySettings() override;
  // Handles are the outputs' X ids. When no output is marked primary, the one
  // at the origin is (a desktop always has a primary monitor there).
  std::vector<MonitorDevice> EnumMonitors() override;
  // The Xft.dpi resource, else 96: X keeps one logical DPI for all screens.
  int GetMonitorDpi(uint64_t handle) override;

 private:
  // The kept connection, opened when missing; null without a server. Under m_Lock.
  _XDisplay* Connection();

  std::mutex m_Lock;  // one request at a time on the connection
  _XDisplay* m_Display = nullptr;
};

// The DPI named by "Xft.dpi:" in the resource string the server keeps on the
// root window (null when there is none), rounded; 96 when absent or unusable.
// Parsed by hand to keep clear of Xrm's process-wide tables.
int ParseXftDpi(const char* resources);

}  // namespace platform
