/*
 * Plays two badly behaved peers, each on a thread of its own so the test can go on meanwhile. One
 * creates a window, publishes its handle under a lock and then sleeps on a condition variable
 * until the destructor releases it. The other sends one post frame after another and watches the
 * answers only as a growing count of unread bytes. Atomics carry the stop request in and the
 * results out.
 */
#include "tests/e2e/hostile_peers.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "foundation/identity.h"
#include "platform/window/endpoint.h"
#include "platform/window/endpoint_wire.h"
#include "platform/window/window.h"

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStuckAfter = std::chrono::milliseconds(100);
constexpr auto kClientLimit = std::chrono::seconds(60);

int ConnectTo(const std::filesystem::path& socketPath) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, socketPath.c_str(), sizeof(addr.sun_path) - 1);
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) return fd;
  if (fd >= 0) close(fd);
  return -1;
}

}  // namespace

std::filesystem::path WindowSocket(const std::filesystem::path& runtime, platform::WindowHandle hwnd) {
  char name[24];
  // 16 hex digits, ".sock" and the terminator take 22 of the 24 bytes; handle 0x1a gives
  // "000000000000001a.sock".
  std::snprintf(name, sizeof name, "%016llx.sock", static_cast<unsigned long long>(hwnd));
  return runtime / "windows" / name;
}

SilentMonitor::SilentMonitor() {
  m_Thread = std::thread([this] {
    const platform::WindowHandle hwnd =
        platform::CreateWindow("WinTabMonitorStandIn", "", &platform::DefWindowProc, nullptr);
    // Set before the handle is published, so the property is there once the constructor returns.
    platform::SetProp(hwnd, foundation::kPropWinTabMonitor, foundation::kSuiteMarker);
    std::unique_lock guard(m_Lock);
    m_Hwnd = hwnd;
    m_Changed.notify_all();
    m_Changed.wait(guard, [&] { return m_Release; });
    guard.unlock();
    platform::DestroyWindow(hwnd);
  });
  std::unique_lock guard(m_Lock);
  m_Changed.wait(guard, [&] { return m_Hwnd != 0; });
}

SilentMonitor::~SilentMonitor() {
  {
    std::lock_guard guard(m_Lock);
    m_Release = true;
  }
  m_Changed.notify_all();
  m_Thread.join();
}

NonReadingClient::NonReadingClient(const std::filesystem::path& socketPath, platform::WindowHandle target, bool again)
    : m_Socket(socketPath), m_Target(target) {
  m_Thread = std::thread([this, again] {
    // The empty body is intended: RunOnce does the work, and its false ends the loop even with
    // `again`.
    while (RunOnce() && again && !m_Stop) {
    }
    m_Done = true;
  });
}

NonReadingClient::~NonReadingClient() {
  m_Stop = true;
  Join();
}

void NonReadingClient::Join() {
  if (m_Thread.joinable()) m_Thread.join();
}

bool NonReadingClient::RunOnce() {
  const int fd = ConnectTo(m_Socket);
  if (fd < 0) return false;
  platform::window_detail::RequestFrame post{};
  post.magic = platform::window_detail::kFrameMagic;
  post.kind = platform::window_detail::kFramePost;
  post.target = m_Target;
  post.message = 0;  // nothing any window does anything with
  // Counted per connection, so with `again` each new one gets a fresh limit.
  const auto end = Clock::now() + kClientLimit;
  // Nothing is ever read, so the count only grows, and growth means an answer came: with answers
  // of, say, 16 bytes it goes 0, 16, 32.
  int unread = 0;
  bool closed = false;
  while (!closed && !m_Stop && Clock::now() < end) {
    if (send(fd, &post, sizeof post, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof post)) {
      closed = true;
      break;
    }
    // The answer arrives: seen in the unread count, never read.
    const auto sent = Clock::now();
    for (;;) {
      // With no events asked for, poll reports only hangup and error; otherwise it is a 1 ms pause
      // between looks at the count.
      pollfd p{fd, 0, 0};
      poll(&p, 1, 1);
      int now = 0;
      ioctl(fd, FIONREAD, &now);
      if (now > unread) {
        unread = now;
        break;
      }
      if (p.revents & (POLLHUP | POLLERR)) {
        closed = true;
        break;
      }
      if (m_Stop || Clock::now() >= end) break;
      if (Clock::now() - sent > kStuckAfter) m_Stuck = true;
    }
  }
  close(fd);
  // Running out of time or being stopped does not count as closed.
  if (closed) ++m_Closed;
  return closed;
}

}  // namespace e2e
