#pragma once
// The main window's endpoint other programs address: a published window of
// class "MainWindow" whose owner thread here pumps its messages, so Penhost's
// copied data reaches the message filter while the GUI thread runs Qt.

#include "platform/window/messages.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace penpanel {

inline constexpr const char* kMainWndClass = "MainWindow";

class CfgWndEndpoint {
 public:
  // Copied data is believed only from the process `believedPid` names at its arrival.
  CfgWndEndpoint(const std::string& title, std::function<int()> believedPid);
  ~CfgWndEndpoint();  // the window goes, then the thread is joined
  CfgWndEndpoint(const CfgWndEndpoint&) = delete;
  CfgWndEndpoint& operator=(const CfgWndEndpoint&) = delete;

  // 0 when the window could not be created.
  platform::WindowHandle Handle() const { return m_Hwnd; }

 private:
  void Run(const std::string& title);
  static int64_t Proc(platform::WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam);

  const std::function<int()> m_BelievedPid;
  std::mutex m_Lock;  // guards m_Ready while the thread starts
  std::condition_variable m_Started;
  bool m_Ready = false;
  platform::WindowHandle m_Hwnd = 0;
  std::thread m_Thread;
};

}  // namespace penpanel
