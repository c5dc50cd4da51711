#pragma once
// Internal: the one thread per process that accepts connections on the
// listening sockets of this process's published windows and turns each
// request into a posted or sent message for the window's owner thread.

#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/window/messages.h"

namespace platform::window_detail {

class EndpointServer {
 public:
  static EndpointServer& Get();

  // Takes `listenFd` over (closes it when refused); starts the thread on first use.
  bool Add(WindowHandle hwnd, int listenFd);
  // The socket is closed by the server thread, never under its poll.
  void Remove(WindowHandle hwnd);
  // Joins the thread; later Adds are refused. Runs at process exit.
  void Stop();

 private:
  EndpointServer() = default;
  void Run();
  void Wake();
  void Serve(WindowHandle hwnd, int conn);

  std::mutex m_Lock;  // guards the fields below
  std::map<WindowHandle, int> m_Listeners;
  std::vector<int> m_ToClose;
  int m_WakeFd = -1;
  bool m_Stopping = false;
  std::thread m_Thread;
};

}  // namespace platform::window_detail
