#pragma once
// Base of a message-only window with the thread's message loop. The window
// belongs to the thread that calls Create; its class name publishes it, so
// other processes can find it by its properties.

#include <cstdint>

#include "platform/window/messages.h"

namespace foundation {

inline constexpr const char* kMsgPumpWndClass = "wndClsMsgPumpWnd";

class ZMsgPumpWnd {
 public:
  ZMsgPumpWnd() = default;
  // Destroys a window still alive (on its thread), so no message reaches a
  // destroyed object.
  virtual ~ZMsgPumpWnd();
  ZMsgPumpWnd(const ZMsgPumpWnd&) = delete;
  ZMsgPumpWnd& operator=(const ZMsgPumpWnd&) = delete;

  // Nothing when the window exists. False when it could not be created.
  bool Create();
  // Runs the thread's message loop while the window exists. Returns the wParam
  // of the WM_CLOSE that ended it (0 otherwise); a WM_QUIT ends it too and is
  // posted again so an outer loop also ends.
  uint64_t ShowModal();

  platform::WindowHandle GetHwnd() const { return m_hWnd; }

  virtual int64_t HandleMessage(uint32_t msg, uint64_t wParam, int64_t lParam);
  // After the window is gone (the handle is already cleared).
  virtual void OnFinalMessage(platform::WindowHandle hwnd) {}

  static int64_t WndProc(platform::WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam);

 protected:
  platform::WindowHandle m_hWnd = 0;
};

}  // namespace foundation
