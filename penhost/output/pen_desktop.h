#pragma once
// IPenDesktop: everything the pen pipeline and the output back-ends ask of the
// desktop, the process and the settings application while one sample becomes
// input — documented call by call, as a dispatch table is. Every call is
// required and answers with a value; the composition root fills them from the
// platform backends, tests from their fakes. All calls run on a tablet's read
// worker, in parallel for several tablets.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/window/messages.h"

namespace penhost::keys {
class IKeyTablet;
}

namespace penhost::output {

// A desktop window and the process that owns it; 0 when unknown.
struct CursorWindow {
  uint64_t window = 0;
  uint32_t pid = 0;
};

class IPenDesktop {
 public:
  virtual ~IPenDesktop() = default;

  // The desktop.
  // The window under the cursor, asked once per sample; `fresh` (a tip-down)
  // reads it now, else what was read a moment ago may stand.
  virtual CursorWindow WindowUnderCursor(bool fresh) = 0;
  // The process of the foreground window.
  virtual uint32_t ForegroundPid() = 0;
  // Brings `w` (a window WindowUnderCursor gave) to the front; its focus changes.
  virtual void ActivateWindow(const CursorWindow& w) = 0;
  // The executable of `w`'s process into `out` (a buffer kept between samples):
  // what the desktop tells of the window, else what the system tells of the
  // process; the foreground application's when the process is unknown (pid 0).
  // Empty when nothing is known.
  virtual void ImagePath(const CursorWindow& w, std::string& out) = 0;
  // The executable of the foreground application; empty when unknown.
  virtual std::string ForegroundAppPath() = 0;
  virtual bool IsShiftDown() = 0;
  // Pauses the calling read worker.
  virtual void Sleep(uint32_t ms) = 0;
  // Posts a message to another process's window; false when it is gone.
  virtual bool PostMessage(platform::WindowHandle wnd, uint32_t msg, uint64_t wParam, int64_t lParam) = 0;

  // The process's state and configuration.
  // "UIAppPath" of the application configuration (Penpanel's own executable) into `out`.
  virtual void UiAppPath(std::string& out) = 0;
  // The application (lower-cased file title) is listed in DisableWinInk.cfg.
  virtual bool IsWinInkDisabledApp(std::string_view fileTitle) = 0;
  // Pointer injection reported ready at start; "EnableInject" is on.
  virtual bool InjectReady() = 0;
  virtual bool PointerInjectionOn() = 0;
  // Both handles of the virtual digitizer are open.
  virtual bool VirtualHidConnected() = 0;
  // The companion application's window and its registered message; 0 when it is not running.
  virtual platform::WindowHandle CompanionWnd() = 0;
  virtual uint32_t CompanionMessage() = 0;
  // The pen tool (kToolBrush, kToolEraser) of `appPath` on a tablet of `modelCode`.
  virtual int PenTool(std::string_view appPath, std::string_view modelCode) = 0;
  // The application wants the cursor moved along with pointer input.
  virtual bool IsNeedSetCursorPosApp(const std::string& appPath, bool rightHeld) = 0;

  // The settings application.
  // Its pen-data view is open: it wants the application under the pen (280).
  virtual bool IsShowPenData() = 0;
  virtual void SendLiveAppPath(const std::string& appPath) = 0;

  // Input the pipeline makes itself.
  // A key combination (virtual key, modifier mask, kKindClick/Press/Release).
  virtual void PressKeyCombo(uint8_t vk, uint16_t mods, int kind) = 0;
  // One vertical wheel input of `amount`.
  virtual void SendWheel(int32_t amount) = 0;
  // The function of soft key `index` of `tablet`, as a click.
  virtual void DoSoftKeyFunc(keys::IKeyTablet& tablet, int index) = 0;
};

}  // namespace penhost::output
