#pragma once
// ZSampleDesktop: the desktop reads of one pen sample — the window under the
// cursor and its process, the foreground process and application, activating
// a window — on the process's foreground-window backend. The composition root
// gives it the caching layer, so a sample reads the X server only when the
// desktop changed or a tip-down asks for the window under the pen.

#include <cstdint>
#include <string>

#include "penhost/output/pen_desktop.h"

namespace platform {
class IForegroundWindows;
}

namespace penhost::pipeline {

class ZSampleDesktop {
 public:
  explicit ZSampleDesktop(platform::IForegroundWindows& windows) : m_Windows(windows) {}

  output::CursorWindow WindowUnderCursor(bool fresh);
  uint32_t ForegroundPid();
  void ActivateWindow(const output::CursorWindow& w);
  // What the desktop tells of the window, else what /proc tells of the process;
  // the foreground application's when the process is unknown.
  void ImagePath(const output::CursorWindow& w, std::string& out);
  std::string ForegroundAppPath();

 private:
  platform::IForegroundWindows& m_Windows;
};

}  // namespace penhost::pipeline
