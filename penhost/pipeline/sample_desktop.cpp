#include "penhost/pipeline/sample_desktop.h"

#include "platform/system/foreground_windows.h"
#include "platform/system/process.h"

namespace penhost::pipeline {

output::CursorWindow ZSampleDesktop::WindowUnderCursor(bool fresh) {
  const platform::DesktopWindowId w = m_Windows.GetSampleWindowUnderCursor(fresh);
  return {w, w ? m_Windows.GetWindowProcessId(w) : 0};
}

uint32_t ZSampleDesktop::ForegroundPid() {
  const platform::DesktopWindowId w = m_Windows.GetForegroundWindow();
  return w ? m_Windows.GetWindowProcessId(w) : 0;
}

// A tip-down over a Wintab window of a background process brings that window
// to the front. The window learns it from the desktop (its focus changes);
// the Wintab request protocol has no activation message to add to that.
void ZSampleDesktop::ActivateWindow(const output::CursorWindow& w) {
  if (w.window != 0) m_Windows.ActivateWindow(w.window);
}

// The simulated desktop names programs only in its files.
void ZSampleDesktop::ImagePath(const output::CursorWindow& w, std::string& out) {
  out.clear();
  if (w.pid == 0) {
    out = ForegroundAppPath();
    return;
  }
  if (w.window != 0) out = m_Windows.GetWindowProcessPath(w.window);
  if (out.empty()) out = platform::GetProcessImagePath(w.pid);
}

std::string ZSampleDesktop::ForegroundAppPath() {
  const platform::DesktopWindowId w = m_Windows.GetForegroundWindow();
  return w ? m_Windows.GetWindowProcessPath(w) : std::string();
}

}  // namespace penhost::pipeline
