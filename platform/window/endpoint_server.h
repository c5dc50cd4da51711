#pragma once
// Internal: the one thread per process that accepts connections on the
// listening sockets of this process's published windows and turns each
// request into a posted or sent message for the window's owner thread (or
// answers copied data itself for a window that asked, SetCopyDataReader).
// Requests are read as their bytes arrive, many connections at once: a peer
// that sends half a request holds up no other peer, and is dropped after its
// time is up. Answers are written without waiting: a peer that does not read
// them is closed. A connection stays open between requests (one per peer and
// window); beyond kMaxConnections the oldest idle one is closed.

#include <sys/socket.h>

#include <chrono>
#include <list>
#include <map>
#include <mutex>
#include <optional>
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
  // A connection between requests or with a request arriving (server thread
  // only). A new one has the request time to send its first request; one
  // that was answered waits for its next request longer, and the first byte
  // of that request gives it the request time again.
  struct Pending {
    Pending(WindowHandle hwnd, int fd, ucred peer, std::chrono::steady_clock::time_point deadline, bool answered)
        : hwnd(hwnd), fd(fd), peer(peer), deadline(deadline), reader(hwnd), answered(answered) {}
    bool Idle() const { return answered && !midRequest; }
    WindowHandle hwnd;
    int fd;
    ucred peer;
    std::chrono::steady_clock::time_point deadline;
    RequestReader reader;
    bool answered;  // it had a request answered
    bool midRequest = false;
  };
  // What became of a connection after its bytes were read.
  enum class Read { kKeep, kClosed, kHandedOff };

  EndpointServer() = default;
  void Run();
  void Wake();
  void Accept(WindowHandle hwnd, int listenFd);
  // Reads what `conn` has and answers each whole request.
  Read ReadSome(Pending& conn);
  // kHandedOff when a sent message's answer now owns the connection.
  Read Deliver(Pending& conn);
  // Copied data whose window answers it on this thread (SetCopyDataReader):
  // answered here; nullopt when it goes to the owner thread.
  std::optional<Read> AnswerHere(Pending& conn);
  // A connection whose sent message was answered comes back to be read (any thread).
  void Return(WindowHandle hwnd, int fd, ucred peer);
  // Makes room for one more connection.
  void DropOldest();
  // Closes the connections whose time is up; the poll time-out until the next one.
  int ExpireAndNextWaitMs();

  std::list<Pending> m_Pending;  // server thread only

  std::mutex m_Lock;  // guards the fields below
  std::map<WindowHandle, int> m_Listeners;
  std::vector<int> m_ToClose;
  std::vector<Pending> m_Returned;
  int m_WakeFd = -1;
  bool m_Stopping = false;
  std::thread m_Thread;
};

}  // namespace platform::window_detail
