#pragma once
// A stand-in Wintab monitor: a window on its own thread that carries the
// "WinTabMonitor" property and records every trace it is sent, by kind.

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/identity.h"
#include "platform/window/endpoint.h"
#include "platform/window/message_loop.h"
#include "platform/window/window.h"
#include "tests/support/temp_dir.h"

namespace penhost::wintab::testing {

class TraceMonitor {
 public:
  TraceMonitor() {
    m_Thread = std::thread([this] { Run(); });
    testing_support::WaitUntil([this] {
      std::lock_guard guard(m_Lock);
      return m_Hwnd != 0;
    });
  }
  ~TraceMonitor() {
    platform::PostMessage(Hwnd(), platform::WM_CLOSE, 0, 0);
    m_Thread.join();
  }
  platform::WindowHandle Hwnd() {
    std::lock_guard guard(m_Lock);
    return m_Hwnd;
  }
  std::vector<std::string> Requests() {
    std::lock_guard guard(m_Lock);
    return m_Requests;
  }
  std::vector<std::string> Texts() {
    std::lock_guard guard(m_Lock);
    return m_Texts;
  }

 private:
  void Run() {
    const platform::WindowHandle hwnd = platform::CreateWindow("WintabTraceMonitor", "", &Proc, this);
    platform::SetProp(hwnd, foundation::kPropWinTabMonitor, foundation::kSuiteMarker);
    {
      std::lock_guard guard(m_Lock);
      m_Hwnd = hwnd;
    }
    platform::Msg msg;
    while (platform::IsWindow(hwnd) && platform::GetMessage(msg)) platform::DispatchMessage(msg);
  }

  static int64_t Proc(platform::WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) {
    if (msg == platform::WM_NCCREATE) {
      platform::SetWindowUserData(hwnd, reinterpret_cast<platform::CreateStruct*>(lParam)->lpCreateParams);
    }
    auto* self = static_cast<TraceMonitor*>(platform::GetWindowUserData(hwnd));
    if (self && msg == platform::WM_COPYDATA) {
      const auto* data = reinterpret_cast<const platform::CopyData*>(lParam);
      std::string text(static_cast<const char*>(data->lpData), data->cbData);
      if (!text.empty() && text.back() == '\0') text.pop_back();
      std::lock_guard guard(self->m_Lock);
      (data->dwData == foundation::kCopyKindTraceRequest ? self->m_Requests : self->m_Texts).push_back(text);
      return 1;
    }
    return platform::DefWindowProc(hwnd, msg, wParam, lParam);
  }

  std::mutex m_Lock;
  platform::WindowHandle m_Hwnd = 0;
  std::vector<std::string> m_Requests;
  std::vector<std::string> m_Texts;
  std::thread m_Thread;
};

}  // namespace penhost::wintab::testing
