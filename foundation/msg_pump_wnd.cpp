#include "foundation/msg_pump_wnd.h"

#include "platform/window/message_loop.h"
#include "platform/window/window.h"

namespace foundation {

ZMsgPumpWnd::~ZMsgPumpWnd() {
  if (m_hWnd == 0) return;
  const platform::WindowHandle hwnd = m_hWnd;
  // The object is past its derived parts: messages from here on take the
  // default path, and a window on another thread at least loses the object.
  platform::SetWindowUserData(hwnd, nullptr);
  platform::DestroyWindow(hwnd);
}

bool ZMsgPumpWnd::Create() {
  if (m_hWnd != 0) return true;
  if (platform::CreateWindow(kMsgPumpWndClass, "", &ZMsgPumpWnd::WndProc, this) == 0) m_hWnd = 0;
  return m_hWnd != 0;
}

uint64_t ZMsgPumpWnd::ShowModal() {
  // A message-only window has no owner to disable and give the focus back to.
  const platform::WindowHandle hwnd = m_hWnd;
  uint64_t result = 0;
  bool quit = false;
  platform::Msg msg;
  while (platform::IsWindow(hwnd)) {
    if (!platform::GetMessage(msg)) {
      quit = true;
      break;
    }
    if (msg.message == platform::WM_CLOSE && msg.hwnd == hwnd) result = msg.wParam;
    platform::DispatchMessage(msg);
  }
  if (quit) platform::PostThreadQuit(static_cast<int>(msg.wParam));
  return result;
}

int64_t ZMsgPumpWnd::HandleMessage(uint32_t msg, uint64_t wParam, int64_t lParam) {
  return platform::DefWindowProc(m_hWnd, msg, wParam, lParam);
}

int64_t ZMsgPumpWnd::WndProc(platform::WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) {
  if (msg == platform::WM_NCCREATE) {
    auto* self = static_cast<ZMsgPumpWnd*>(reinterpret_cast<platform::CreateStruct*>(lParam)->lpCreateParams);
    self->m_hWnd = hwnd;
    platform::SetWindowUserData(hwnd, self);
    return self->HandleMessage(msg, wParam, lParam);
  }
  auto* self = static_cast<ZMsgPumpWnd*>(platform::GetWindowUserData(hwnd));
  if (msg == platform::WM_NCDESTROY) {
    const int64_t result = platform::DefWindowProc(hwnd, msg, wParam, lParam);
    platform::SetWindowUserData(hwnd, nullptr);
    if (self) {
      self->m_hWnd = 0;
      self->OnFinalMessage(hwnd);
    }
    return result;
  }
  if (!self) return platform::DefWindowProc(hwnd, msg, wParam, lParam);
  return self->HandleMessage(msg, wParam, lParam);
}

}  // namespace foundation
