#pragma once
// A private Xvfb and an Xlib connection to it for driving real windows: find
// a program's top-level windows, click and type through XTest, and save what
// a window shows as a PNG.

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

using XDisplay = struct _XDisplay;
class QImage;

namespace e2e {

struct XWindowInfo {
  unsigned long id = 0;
  int x = 0, y = 0, width = 0, height = 0;  // root coordinates
  std::string title;
};

class XSession {
 public:
  XSession(const std::filesystem::path& logFile, int width = 1920, int height = 1080);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool Ready() const { return m_Dpy != nullptr; }
  // ":N"
  const std::string& Name() const { return m_Name; }

  // Mapped top-level windows of process `pid` (by _NET_WM_PID), or with a
  // title containing `title`.
  std::vector<XWindowInfo> WindowsOf(pid_t pid);
  std::vector<XWindowInfo> WindowsTitled(const std::string& title);
  // Waits until `pred` finds a window; nullopt after `ms`.
  std::optional<XWindowInfo> WaitWindowOf(pid_t pid, int ms, int minWidth = 0);
  std::optional<XWindowInfo> WaitWindowTitled(const std::string& title, int ms);

  void Click(int x, int y);
  // Brings `w` above the other windows (what a user's click on it does).
  void Raise(const XWindowInfo& w);
  // One turn of the mouse wheel at (x, y), towards the user when `down`.
  void Wheel(int x, int y, bool down);
  void Key(unsigned long keysym, int x, int y);  // with the pointer at (x, y)
  // The window's pixels saved as a PNG; false when it could not be read.
  bool Screenshot(const XWindowInfo& w, const std::filesystem::path& png);
  // For a failure message: the whole screen saved as `png`, and one line per
  // mapped top-level window, bottom first (id, geometry, process, title).
  std::string DescribeScreen(const std::filesystem::path& png);

 private:
  std::unique_ptr<testing_support::ChildProcess> m_Server;
  std::string m_Name;
  XDisplay* m_Dpy = nullptr;
};

// True when `image` shows more than one colour: its window has been painted.
bool Painted(const QImage& image);

// The build's screens/ folder (created).
std::filesystem::path ScreensDir();

}  // namespace e2e
