#include "platform/window/endpoint_server.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/window/endpoint.h"
#include "platform/window/endpoint_wire.h"
#include "platform/window/message_loop.h"
#include "platform/window/socket_io.h"
#include "platform/window/window_system.h"

namespace platform::window_detail {

namespace {

// A peer gets this long to deliver its whole request; the server thread waits
// on no one else meanwhile.
constexpr uint32_t kRequestReadTimeoutMs = 2000;
constexpr uint32_t kReplyWriteTimeoutMs = 1000;

void ReplyAndClose(int conn, uint32_t status, int64_t result) {
  ReplyFrame reply{kFrameMagic, status, result};
  WriteAll(conn, &reply, sizeof(reply), DeadlineAfter(kReplyWriteTimeoutMs));
  close(conn);
}

bool ValidRequest(const RequestFrame& req, WindowHandle hwnd) {
  if (req.magic != kFrameMagic || req.target != hwnd) return false;
  if (req.kind != kFramePost && req.kind != kFrameSend) return false;
  if (req.cbData == 0) return true;
  return req.kind == kFrameSend && req.message == WM_COPYDATA && req.cbData <= kMaxCopyDataBytes;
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
    {
      std::lock_guard guard(m_Lock);
      for (int fd : m_ToClose) close(fd);
      m_ToClose.clear();
      if (m_Stopping) return;
      fds.assign(1, pollfd{m_WakeFd, POLLIN, 0});
      owners.assign(1, 0);
      for (auto& [hwnd, fd] : m_Listeners) {
        fds.push_back(pollfd{fd, POLLIN, 0});
        owners.push_back(hwnd);
      }
    }
    if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
    if (fds[0].revents & POLLIN) {
      uint64_t count;
      [[maybe_unused]] ssize_t n = read(m_WakeFd, &count, sizeof(count));
    }
    for (size_t i = 1; i < fds.size(); ++i) {
      if (!(fds[i].revents & POLLIN)) continue;
      // Still ours: Remove only queues the close for the next round.
      for (;;) {
        int conn = accept4(fds[i].fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (conn < 0) break;
        Serve(owners[i], conn);
      }
    }
  }
}

void EndpointServer::Serve(WindowHandle hwnd, int conn) {
  ucred peer{};
  socklen_t len = sizeof(peer);
  if (getsockopt(conn, SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0 || peer.uid != getuid()) {
    close(conn);  // another user's process gets nothing, not even a refusal
    return;
  }
  const Deadline deadline = DeadlineAfter(kRequestReadTimeoutMs);
  RequestFrame req{};
  if (!ReadAll(conn, &req, sizeof(req), deadline)) {
    close(conn);
    return;
  }
  if (!ValidRequest(req, hwnd)) {
    ReplyAndClose(conn, kReplyRefused, 0);
    return;
  }
  std::vector<uint8_t> bytes(req.cbData);
  if (!bytes.empty() && !ReadAll(conn, bytes.data(), bytes.size(), deadline)) {
    close(conn);
    return;
  }
  if (req.kind == kFramePost) {
    const bool posted = PostMessage(hwnd, req.message, req.wParam, req.lParam);
    ReplyAndClose(conn, posted ? kReplyDelivered : kReplyNoWindow, 0);
    return;
  }
  auto sent = std::make_shared<SentMessage>(
      Msg{hwnd, req.message, req.wParam, req.lParam},
      [conn](bool delivered, int64_t result) {
        ReplyAndClose(conn, delivered ? kReplyDelivered : kReplyNoWindow, result);
      });
  if (req.message == WM_COPYDATA) sent->SetCopyData(req.dwData, std::move(bytes), static_cast<uint32_t>(peer.pid));
  if (!WindowSystem::Get().DeliverToOwner(sent)) sent->Answer(false, 0);
}

}  // namespace platform::window_detail
