/*
 * Moves a whole buffer by trying the transfer first and polling only when the socket would block.
 * The deadline is therefore checked only while waiting: data that is ready still moves after it
 * has passed. On false, part of the buffer may already have moved, so the stream may no longer
 * stand at a frame boundary.
 */
#include "platform/window/socket_io.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace platform::window_detail {

namespace {

// Waits until `fd` is ready for `events`; false once the deadline passed.
bool WaitReady(int fd, short events, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // Recomputed each round, so an interrupted poll does not restart the full wait. Rounding down
    // makes 0.9 ms left count as passed.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                      std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, events, 0};
    int r = poll(&p, 1, static_cast<int>(left.count()));
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return false;
  }
}

}  // namespace

bool WriteAll(int fd, const void* data, size_t size, std::chrono::steady_clock::time_point deadline) {
  auto p = static_cast<const char*>(data);
  while (size > 0) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE.
    ssize_t n = send(fd, p, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      p += n;
      size -= static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitReady(fd, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t size, std::chrono::steady_clock::time_point deadline) {
  auto p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = recv(fd, p, size, MSG_DONTWAIT);
    if (n > 0) {
      p += n;
      size -= static_cast<size_t>(n);
    } else if (n == 0) {
      return false;  // peer closed
    } else if (errno == EINTR) {
      continue;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!WaitReady(fd, POLLIN, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace platform::window_detail
