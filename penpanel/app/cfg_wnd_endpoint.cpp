#include "penpanel/app/cfg_wnd_endpoint.h"

#include "penpanel/app/native_msg.h"
#include "platform/window/message_loop.h"
#include "platform/window/window.h"

namespace penpanel {

CfgWndEndpoint::CfgWndEndpoint(const std::string& title, std::function<int()> believedPid)
    : m_BelievedPid(std::move(believedPid)) {
  m_Thread = std::thread([this, title] { Run(title); });
  std::unique_lock lock(m_Lock);
  m_Started.wait(lock, [this] { return m_Ready; });
}

CfgWndEndpoint::~CfgWndEndpoint() {
  if (m_Hwnd) platform::PostMessage(m_Hwnd, platform::WM_CLOSE, 0, 0);
  m_Thread.join();
}

void CfgWndEndpoint::Run(const std::string& title) {
  const platform::WindowHandle hwnd = platform::CreateWindow(kMainWndClass, title, &Proc, this, false);
  {
    std::lock_guard lock(m_Lock);
    m_Hwnd = hwnd;
    m_Ready = true;
  }
  m_Started.notify_all();
  platform::Msg msg;
  while (hwnd && platform::IsWindow(hwnd) && platform::GetMessage(msg)) platform::DispatchMessage(msg);
}

int64_t CfgWndEndpoint::Proc(platform::WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) {
  if (msg == platform::WM_NCCREATE)
    platform::SetWindowUserData(hwnd, reinterpret_cast<platform::CreateStruct*>(lParam)->lpCreateParams);
  auto* self = static_cast<CfgWndEndpoint*>(platform::GetWindowUserData(hwnd));
  if (self && msg == platform::WM_COPYDATA) return HandleCopyDataMsg({hwnd, msg, wParam, lParam}, self->m_BelievedPid());
  return platform::DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace penpanel
