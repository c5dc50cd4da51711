#pragma once
// Window messages of the suite's own message system: handles, the message
// record and the message numbers, which keep their Win32 values so code and
// tests use the numbers the rest of the suite speaks.

#include <cstdint>

namespace platform {

// 64-bit and unique across processes: the owner's pid in the high half, a
// per-process index in the low half. 0 is "no window".
using WindowHandle = uint64_t;

inline constexpr uint32_t WM_CREATE = 0x0001;
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_QUIT = 0x0012;
inline constexpr uint32_t WM_COPYDATA = 0x004A;
inline constexpr uint32_t WM_NCCREATE = 0x0081;
inline constexpr uint32_t WM_NCDESTROY = 0x0082;
inline constexpr uint32_t WM_TIMER = 0x0113;
inline constexpr uint32_t WM_DEVICECHANGE = 0x0219;
inline constexpr uint32_t WM_USER = 0x0400;

// Numbers handed out by RegisterWindowMessage.
inline constexpr uint32_t kRegisteredMessageFirst = 0xC000;
inline constexpr uint32_t kRegisteredMessageLast = 0xFFFF;

struct Msg {
  WindowHandle hwnd = 0;  // 0 for thread messages (WM_QUIT, WM_TIMER of thread timers)
  uint32_t message = 0;
  uint64_t wParam = 0;
  int64_t lParam = 0;
};

// What lParam points at during WM_NCCREATE and WM_CREATE.
struct CreateStruct {
  void* lpCreateParams = nullptr;
  const char* className = "";
  const char* title = "";
};

// What lParam points at during WM_COPYDATA; valid only for that call.
struct CopyData {
  uint64_t dwData = 0;
  uint32_t cbData = 0;
  const void* lpData = nullptr;  // null when cbData is 0
  uint32_t senderPid = 0;        // from the kernel (peer credentials), never from the data
};

using WndProc = int64_t (*)(WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam);
// Called for WM_TIMER of a thread timer with the timer id and the tick count.
using TimerProc = void (*)(WindowHandle hwnd, uint32_t msg, uint32_t id, uint32_t tickMs);

}  // namespace platform
