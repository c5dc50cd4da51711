#pragma once
// A window for tests: records every message it gets (number and thread) and
// lets the test answer chosen messages.

#include <algorithm>
#include <functional>
#include <optional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/window.h"

namespace platform::testing {

class RecordingWindow {
 public:
  // nullopt leaves the message to the default procedure.
  using Answer = std::function<std::optional<int64_t>(uint32_t msg, uint64_t wParam, int64_t lParam)>;

  // Creates the window on the calling thread.
  explicit RecordingWindow(const std::string& className = {}, bool messageOnly = true,
                           Answer answer = nullptr)
      : m_Answer(std::move(answer)) {
    m_Hwnd = CreateWindow(className, "", &RecordingWindow::Proc, this, messageOnly);
  }
  ~RecordingWindow() {
    if (IsWindow(m_Hwnd)) DestroyWindow(m_Hwnd);
  }

  WindowHandle hwnd() const { return m_Hwnd; }
  std::vector<uint32_t> Messages() {
    std::lock_guard guard(m_Lock);
    return m_Msgs;
  }
  std::vector<std::thread::id> Threads() {
    std::lock_guard guard(m_Lock);
    return m_Threads;
  }
  size_t Count(uint32_t msg) {
    std::lock_guard guard(m_Lock);
    return static_cast<size_t>(std::count(m_Msgs.begin(), m_Msgs.end(), msg));
  }

 private:
  static int64_t Proc(WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) {
    if (msg == WM_NCCREATE) {
      SetWindowUserData(hwnd, reinterpret_cast<CreateStruct*>(lParam)->lpCreateParams);
    }
    auto* self = static_cast<RecordingWindow*>(GetWindowUserData(hwnd));
    if (!self) return DefWindowProc(hwnd, msg, wParam, lParam);
    {
      std::lock_guard guard(self->m_Lock);
      self->m_Msgs.push_back(msg);
      self->m_Threads.push_back(std::this_thread::get_id());
    }
    if (self->m_Answer) {
      if (auto result = self->m_Answer(msg, wParam, lParam)) return *result;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }

  Answer m_Answer;
  std::mutex m_Lock;
  std::vector<uint32_t> m_Msgs;
  std::vector<std::thread::id> m_Threads;
  WindowHandle m_Hwnd = 0;
};

}  // namespace platform::testing
