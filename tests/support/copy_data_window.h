#pragma once
// Windows that stand in for other programs in tests: a window on its own
// thread, published under a class name (and a property when given), that
// records every copied-data message it is sent and answers 1.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/identity.h"
#include "platform/window/endpoint.h"
#include "platform/window/message_loop.h"
#include "platform/window/window.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

struct CopiedData {
  uint64_t wParam = 0;
  uint64_t dwData = 0;
  std::string text;  // the bytes, without a terminating zero
  uint32_t bytes = 0;  // as sent, a terminating zero included
};

class CopyDataWindow {
 public:
  explicit CopyDataWindow(std::string className,
                          std::optional<std::pair<std::string, uint64_t>> prop = std::nullopt)
      : m_Class(std::move(className)), m_Prop(std::move(prop)) {
    m_Thread = std::thread([this] { Run(); });
    WaitUntil([this] { return Handle() != 0; });
  }
  ~CopyDataWindow() {
    platform::PostMessage(Handle(), platform::WM_CLOSE, 0, 0);
    m_Thread.join();
  }
  CopyDataWindow(const CopyDataWindow&) = delete;
  CopyDataWindow& operator=(const CopyDataWindow&) = delete;

  platform::WindowHandle Handle() {
    std::lock_guard guard(m_Lock);
    return m_Hwnd;
  }
  std::vector<CopiedData> Received() {
    std::lock_guard guard(m_Lock);
    return m_Received;
  }
  // The texts of one kind (dwData), in arrival order.
  std::vector<std::string> TextsOf(uint64_t kind) {
    std::vector<std::string> out;
    for (const CopiedData& d : Received())
      if (d.dwData == kind) out.push_back(d.text);
    return out;
  }

 private:
  void Run() {
    const platform::WindowHandle hwnd = platform::CreateWindow(m_Class, "", &Proc, this);
    if (m_Prop) platform::SetProp(hwnd, m_Prop->first, m_Prop->second);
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
    auto* self = static_cast<CopyDataWindow*>(platform::GetWindowUserData(hwnd));
    if (self && msg == platform::WM_COPYDATA) {
      const auto* data = reinterpret_cast<const platform::CopyData*>(lParam);
      std::string text(static_cast<const char*>(data->lpData), data->cbData);
      if (!text.empty() && text.back() == '\0') text.pop_back();
      std::lock_guard guard(self->m_Lock);
      self->m_Received.push_back({wParam, data->dwData, std::move(text), data->cbData});
      return 1;
    }
    return platform::DefWindowProc(hwnd, msg, wParam, lParam);
  }

  const std::string m_Class;
  const std::optional<std::pair<std::string, uint64_t>> m_Prop;
  std::mutex m_Lock;
  platform::WindowHandle m_Hwnd = 0;
  std::vector<CopiedData> m_Received;
  std::thread m_Thread;
};

// The Wintab monitor: found by its "WinTabMonitor" property, it receives
// plain trace texts and JSON request traces.
class MonitorWindow : public CopyDataWindow {
 public:
  MonitorWindow()
      : CopyDataWindow("WinTabMonitorStandIn",
                       std::make_pair(std::string(foundation::kPropWinTabMonitor), uint64_t{foundation::kSuiteMarker})) {}
  std::vector<std::string> Texts() { return TextsOf(foundation::kCopyKindTraceText); }
  std::vector<std::string> Requests() { return TextsOf(foundation::kCopyKindTraceRequest); }
};

}  // namespace testing_support
