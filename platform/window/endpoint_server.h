#pragma once
// Internal: the one thread per process that accepts connections on the
// listening sockets of this process's published windows and turns each
// request into a posted or sent message for the window's owner thread.
// Requests are read as their bytes arrive, many connections at once: a peer
// that sends half a request (or nothing) holds up no other peer, and is
// dropped after its time is up.

#include <sys/socket.h>

#include <chrono>
#include <list>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/window/messages.h"
#include "platform/window/request_reader.h"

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
  // A connection whose request is still arriving (server thread only).
  struct Pending {
    Pending(WindowHandle hwnd, int fd, ucred peer, std::chrono::steady_clock::time_point deadline)
        : fd(fd), peer(peer), deadline(deadline), reader(hwnd) {}
    int fd;
    ucred peer;
    std::chrono::steady_clock::time_point deadline;
    RequestReader reader;
  };

  EndpointServer() = default;
  void Run();
  void Wake();
  void Accept(WindowHandle hwnd, int listenFd);
  // Reads what `conn` has; true once the connection is done with (answered or closed).
  bool ReadSome(Pending& conn);
  void Deliver(Pending& conn);
  // Closes the connections whose time is up; the poll time-out until the next one.
  int ExpireAndNextWaitMs();

  std::list<Pending> m_Pending;  // server thread only

  std::mutex m_Lock;  // guards the fields below
  std::map<WindowHandle, int> m_Listeners;
  std::vector<int> m_ToClose;
  int m_WakeFd = -1;
  bool m_Stopping = false;
  std::thread m_Thread;
};

}  // namespace platform::window_detail
