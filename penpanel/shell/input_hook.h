#pragma once
// ZInputHook: one low-level keyboard (or mouse) hook of the key and dial
// editors. On this desktop the hook is a grab of the keyboard (or pointer)
// by the window holding the focus: while it is installed every key event of
// the desktop comes to this application, and the hook procedure sees it
// first and decides whether it is swallowed or passed on to the focus widget.
// GUI thread only.

#include <cstdint>
#include <memory>

class QKeyEvent;

namespace penpanel {

// The virtual-key code of a Qt key event (Shift, Ctrl and Alt as their
// left/right codes 160-165); 0 for a key without one.
uint32_t VkOfKeyEvent(const QKeyEvent& e);

inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t WM_MBUTTONUP = 0x0208;

inline constexpr uint32_t LLKHF_ALTDOWN = 0x20;
inline constexpr uint32_t LLKHF_UP = 0x80;

inline constexpr int HC_ACTION = 0;
inline constexpr int kKeyboardHook = 0;
inline constexpr int kMouseHook = 1;

// What lParam points at for a keyboard hook.
struct KBDLLHOOKSTRUCT {
  uint32_t vkCode = 0;    // Shift, Ctrl and Alt as their left/right codes 160-165
  uint32_t scanCode = 0;
  uint32_t flags = 0;     // LLKHF_UP, LLKHF_ALTDOWN
  uint32_t time = 0;
  uintptr_t dwExtraInfo = 0;
};

// What lParam points at for a mouse hook; pt in global pixels.
struct MSLLHOOKSTRUCT {
  int32_t x = 0;
  int32_t y = 0;
  uint32_t mouseData = 0;
  uint32_t flags = 0;
  uint32_t time = 0;
  uintptr_t dwExtraInfo = 0;
};

// (code, message, record) -> non-zero swallows the event.
using HOOKPROC = intptr_t (*)(int code, uintptr_t wParam, intptr_t lParam);
// Passes an event on: the focus widget gets it.
intptr_t CallNextHookEx(void* hook, int code, uintptr_t wParam, intptr_t lParam);

// Error number logged when the window system refuses the grab.
inline constexpr int kGrabRefused = 1;
// ... and when no window of ours has the focus to grab with.
inline constexpr int kNoFocusWindow = 2;

class ZInputHook {
 public:
  explicit ZInputHook(int kind);
  ~ZInputHook();
  ZInputHook(const ZInputHook&) = delete;
  ZInputHook& operator=(const ZInputHook&) = delete;

  // True when the hook is (already) installed; on a refusal logs
  // "Hook_Start fail:" with the error number.
  bool Start(HOOKPROC proc);
  // 1 when an installed hook was removed, 0 when none was installed.
  int Stop();
  bool IsInstalled() const { return m_Proc != nullptr; }

 private:
  class Grab;
  int m_Kind;
  HOOKPROC m_Proc = nullptr;      // set while installed
  std::unique_ptr<Grab> m_Grab;   // the grabbing window and the event filter
};

}  // namespace penpanel
