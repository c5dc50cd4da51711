/*
 * Runs a window on a thread of its own and keeps the trace texts that reach it through
 * WM_COPYDATA. The constructor returns once the window exists and carries its property, so a
 * sender can look it up at once. Proc runs on the window's thread and Texts on the caller's, so
 * m_Lock guards both the handle and the texts. The destructor asks the window to close, which ends
 * the loop, and then joins the thread.
 */
#pragma once
// A Wintab monitor for tests: a window on its own thread that carries the
// "WinTabMonitor" property with the suite marker and records every text it is
// sent as copied data.

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/identity.h"
#include "platform/window/endpoint.h"
#include "platform/window/message_loop.h"
#include "platform/window/window.h"

namespace penhost::testing {

class MonitorStandIn {
 public:
  MonitorStandIn() {
    m_Thread = std::thread([this] { Run(); });
    std::unique_lock guard(m_Lock);
    // The condition is tested before sleeping, so a window published before this wait begins is
    // not missed.
    m_Changed.wait(guard, [&] { return m_Hwnd != 0; });
  }
  ~MonitorStandIn() {
    platform::PostMessage(m_Hwnd, platform::WM_CLOSE, 0, 0);
    m_Thread.join();
  }

  std::vector<std::string> Texts() {
    std::lock_guard guard(m_Lock);
    // Returns a copy made under the lock; the caller can read it while more texts arrive.
    return m_Texts;
  }

 private:
  void Run() {
    platform::WindowHandle hwnd = platform::CreateWindow("WinTabMonitorStandIn", "", &Proc, this);
    platform::SetProp(hwnd, foundation::kPropWinTabMonitor, foundation::kSuiteMarker);
    {
      std::lock_guard guard(m_Lock);
      m_Hwnd = hwnd;
      m_Changed.notify_all();
    }
    platform::Msg msg;
    while (platform::IsWindow(hwnd) && platform::GetMessage(msg)) platform::DispatchMessage(msg);
  }

  static int64_t Proc(platform::WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) {
    // Stores the `this` given to CreateWindow; self is tested below for messages that come
    // earlier.
    if (msg == platform::WM_NCCREATE) {
      platform::SetWindowUserData(hwnd, reinterpret_cast<platform::CreateStruct*>(lParam)->lpCreateParams);
    }
    auto* self = static_cast<MonitorStandIn*>(platform::GetWindowUserData(hwnd));
    if (self && msg == platform::WM_COPYDATA) {
      const auto* data = reinterpret_cast<const platform::CopyData*>(lParam);
      if (data->dwData == foundation::kCopyKindTraceText && data->cbData > 0) {
        const char* text = static_cast<const char*>(data->lpData);
        std::lock_guard guard(self->m_Lock);
        // The text comes with its terminating zero.
        self->m_Texts.emplace_back(text, data->cbData - 1);
        self->m_Changed.notify_all();
      }
      return 1;
    }
    return platform::DefWindowProc(hwnd, msg, wParam, lParam);
  }

  std::mutex m_Lock;
  std::condition_variable m_Changed;
  platform::WindowHandle m_Hwnd = 0;
  std::vector<std::string> m_Texts;
  std::thread m_Thread;
};

}  // namespace penhost::testing
