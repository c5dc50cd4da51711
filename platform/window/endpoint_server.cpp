#include "platform/window/endpoint_server.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/window/endpoint.h"
#include "platform/window/endpoint_wire.h"
#include "platform/window/message_loop.h"
#include "platform/window/window_system.h"

namespace platform::window_detail {

namespace {

// A peer gets this long to deliver its whole request (a new connection: its first).
constexpr uint32_t kRequestReadTimeoutMs = 2000;
// An answered connection is kept this long for the peer's next request.
constexpr uint32_t kKeptIdleMs = 60000;
// Open connections waiting for a request or sending one; beyond this the
// oldest idle one (else the oldest) is dropped.
constexpr size_t kMaxConnections = 256;
constexpr size_t kReadChunk = 64 * 1024;

// A peer reads each answer before its next request, so its answer always
// fits at once: one that does not (a peer that stopped reading) gets none and
// is closed by the caller. Nothing waits on it.
bool Reply(int conn, uint32_t status, int64_t result) {
  const ReplyFrame reply{kFrameMagic, status, result};
  for (;;) {
    const ssize_t n = send(conn, &reply, sizeof(reply), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    return n == static_cast<ssize_t>(sizeof(reply));
  }
}

void ReplyAndClose(int conn, uint32_t status, int64_t result) {
  Reply(conn, status, result);
  close(conn);
}

// Stops the server thread before the process's statics go.
struct StopAtExit {
  ~StopAtExit() { EndpointServer::Get().Stop(); }
} g_StopAtExit;

}  // namespace

EndpointServer& EndpointServer::Get() {
  static EndpointServer* server = new EndpointServer;  // outlives every thread
  return *server;
}

bool EndpointServer::Add(WindowHandle hwnd, int listenFd) {
  std::lock_guard guard(m_Lock);
  if (m_Stopping) {
    close(listenFd);
    return false;
  }
  if (!m_Thread.joinable()) {
    m_WakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_WakeFd < 0) {
      close(listenFd);
      return false;
    }
    m_Thread = std::thread([this] { Run(); });
  }
  m_Listeners[hwnd] = listenFd;
  Wake();
  return true;
}

void EndpointServer::Remove(WindowHandle hwnd) {
  std::lock_guard guard(m_Lock);
  auto it = m_Listeners.find(hwnd);
  if (it == m_Listeners.end()) return;
  if (m_Thread.joinable()) {
    m_ToClose.push_back(it->second);
    Wake();
  } else {
    close(it->second);
  }
  m_Listeners.erase(it);
}

void EndpointServer::Stop() {
  {
    std::lock_guard guard(m_Lock);
    if (m_Stopping) return;
    m_Stopping = true;
    if (m_Thread.joinable()) Wake();
  }
  if (m_Thread.joinable()) m_Thread.join();
  std::lock_guard guard(m_Lock);
  for (int fd : m_ToClose) close(fd);
  m_ToClose.clear();
  for (Pending& conn : m_Returned) close(conn.fd);
  m_Returned.clear();
  for (auto& [hwnd, fd] : m_Listeners) close(fd);
  m_Listeners.clear();
  if (m_WakeFd >= 0) close(m_WakeFd);
  m_WakeFd = -1;
}

void EndpointServer::Wake() {
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t n = write(m_WakeFd, &one, sizeof(one));
}

void EndpointServer::Run() {
  std::vector<pollfd> fds;
  std::vector<WindowHandle> owners;
  for (;;) {
    size_t listeners = 0;
    {
      std::lock_guard guard(m_Lock);
      for (int fd : m_ToClose) close(fd);
      m_ToClose.clear();
      if (m_Stopping) break;
      for (Pending& conn : m_Returned) {
        if (m_Pending.size() >= kMaxConnections) DropOldest();
        m_Pending.push_back(std::move(conn));
        m_Pending.back().deadline = DeadlineAfter(kKeptIdleMs);
      }
      m_Returned.clear();
      fds.assign(1, pollfd{m_WakeFd, POLLIN, 0});
      owners.assign(1, 0);
      for (auto& [hwnd, fd] : m_Listeners) {
        fds.push_back(pollfd{fd, POLLIN, 0});
        owners.push_back(hwnd);
      }
      listeners = fds.size();
    }
    const int waitMs = ExpireAndNextWaitMs();
    for (const Pending& conn : m_Pending) fds.push_back(pollfd{conn.fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), waitMs) < 0 && errno != EINTR) break;
    if (fds[0].revents & POLLIN) {
      uint64_t count;
      [[maybe_unused]] ssize_t n = read(m_WakeFd, &count, sizeof(count));
    }
    // The connections polled, before any accepted this round joins them.
    auto conn = m_Pending.begin();
    for (size_t i = listeners; i < fds.size(); ++i) {
      if (fds[i].revents != 0 && ReadSome(*conn) != Read::kKeep) {
        conn = m_Pending.erase(conn);
      } else {
        ++conn;
      }
    }
    // Still ours: Remove only queues the close for the next round.
    for (size_t i = 1; i < listeners; ++i) {
      if (fds[i].revents & POLLIN) Accept(owners[i], fds[i].fd);
    }
  }
  for (Pending& conn : m_Pending) close(conn.fd);
  m_Pending.clear();
}

void EndpointServer::Accept(WindowHandle hwnd, int listenFd) {
  for (;;) {
    int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    ucred peer{};
    socklen_t len = sizeof(peer);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0 || peer.uid != getuid()) {
      close(fd);  // another user's process gets nothing, not even a refusal
      continue;
    }
    if (m_Pending.size() >= kMaxConnections) DropOldest();
    m_Pending.emplace_back(hwnd, fd, peer, DeadlineAfter(kRequestReadTimeoutMs), false);
    // Most requests are there already.
    if (ReadSome(m_Pending.back()) != Read::kKeep) m_Pending.pop_back();
  }
}

void EndpointServer::DropOldest() {
  auto victim = std::find_if(m_Pending.begin(), m_Pending.end(), [](const Pending& c) { return c.Idle(); });
  if (victim == m_Pending.end()) victim = m_Pending.begin();
  if (victim == m_Pending.end()) return;
  close(victim->fd);
  m_Pending.erase(victim);
}

void EndpointServer::Return(WindowHandle hwnd, int fd, ucred peer) {
  std::lock_guard guard(m_Lock);
  if (m_Stopping || !m_Thread.joinable()) {
    close(fd);
    return;
  }
  m_Returned.emplace_back(hwnd, fd, peer, DeadlineAfter(kKeptIdleMs), true);
  Wake();
}

EndpointServer::Read EndpointServer::ReadSome(Pending& conn) {
  uint8_t buffer[kReadChunk];
  for (;;) {
    const ssize_t n = recv(conn.fd, buffer, sizeof(buffer), MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Read::kKeep;
    if (n <= 0) {
      close(conn.fd);  // closed between requests, or failed before its request was whole
      return Read::kClosed;
    }
    if (!conn.midRequest) {
      conn.midRequest = true;
      if (conn.answered) conn.deadline = DeadlineAfter(kRequestReadTimeoutMs);
    }
    // A peer waits for each answer before its next request: bytes beyond
    // the request are a broken peer.
    if (conn.reader.Feed(buffer, static_cast<size_t>(n)) != static_cast<size_t>(n) &&
        conn.reader.Get() == RequestReader::State::kComplete) {
      ReplyAndClose(conn.fd, kReplyRefused, 0);
      return Read::kClosed;
    }
    switch (conn.reader.Get()) {
      case RequestReader::State::kNeedMore:
        continue;
      case RequestReader::State::kInvalid:
        ReplyAndClose(conn.fd, kReplyRefused, 0);
        return Read::kClosed;
      case RequestReader::State::kComplete: {
        const Read next = Deliver(conn);
        if (next != Read::kKeep) return next;
        conn.reader = RequestReader(conn.hwnd);
        conn.answered = true;
        conn.midRequest = false;
        conn.deadline = DeadlineAfter(kKeptIdleMs);
        continue;
      }
    }
  }
}

std::optional<EndpointServer::Read> EndpointServer::AnswerHere(Pending& conn) {
  const RequestFrame& req = conn.reader.Frame();
  std::shared_ptr<CopyDataHook> hook;
  {
    WindowSystem& system = WindowSystem::Get();
    std::lock_guard guard(system.lock);
    auto it = system.windows.find(req.target);
    if (it == system.windows.end() || it->second->destroying) return std::nullopt;
    hook = it->second->copyReader;
  }
  if (!hook || hook->wParam != req.wParam) return std::nullopt;
  int64_t result = 0;
  {
    std::lock_guard guard(hook->lock);
    if (!hook->handler) return std::nullopt;  // handed back to the procedure meanwhile
    const std::vector<uint8_t>& bytes = conn.reader.Bytes();
    const CopyData copy{req.dwData, static_cast<uint32_t>(bytes.size()), bytes.empty() ? nullptr : bytes.data(),
                        static_cast<uint32_t>(conn.peer.pid)};
    result = hook->handler(copy);
  }
  if (Reply(conn.fd, kReplyDelivered, result)) return Read::kKeep;
  close(conn.fd);
  return Read::kClosed;
}

int EndpointServer::ExpireAndNextWaitMs() {
  const auto now = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point next = std::chrono::steady_clock::time_point::max();
  for (auto it = m_Pending.begin(); it != m_Pending.end();) {
    if (it->deadline <= now) {
      close(it->fd);
      it = m_Pending.erase(it);
      continue;
    }
    next = std::min(next, it->deadline);
    ++it;
  }
  if (next == std::chrono::steady_clock::time_point::max()) return -1;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
  return static_cast<int>(std::max<int64_t>(ms, 1));
}

EndpointServer::Read EndpointServer::Deliver(Pending& conn) {
  const RequestFrame& req = conn.reader.Frame();
  const int fd = conn.fd;
  const WindowHandle hwnd = req.target;
  if (req.kind == kFramePost) {
    const bool posted = PostMessage(hwnd, req.message, req.wParam, req.lParam);
    if (Reply(fd, posted ? kReplyDelivered : kReplyNoWindow, 0)) return Read::kKeep;
    close(fd);
    return Read::kClosed;
  }
  if (req.message == WM_COPYDATA) {
    const std::optional<Read> read = AnswerHere(conn);
    if (read) return *read;
  }
  // The answer comes from the owner thread; the connection waits with it and
  // comes back to be read once answered.
  const ucred peer = conn.peer;
  const WindowHandle listener = conn.hwnd;
  auto sent = std::make_shared<SentMessage>(
      Msg{hwnd, req.message, req.wParam, req.lParam},
      [fd, peer, listener](bool delivered, int64_t result) {
        if (Reply(fd, delivered ? kReplyDelivered : kReplyNoWindow, result)) {
          EndpointServer::Get().Return(listener, fd, peer);
        } else {
          close(fd);
        }
      });
  if (req.message == WM_COPYDATA) {
    sent->SetCopyData(req.dwData, std::move(conn.reader.Bytes()), static_cast<uint32_t>(conn.peer.pid));
  }
  if (!WindowSystem::Get().DeliverToOwner(sent)) sent->Answer(false, 0);
  return Read::kHandedOff;
}

}  // namespace platform::window_detail
