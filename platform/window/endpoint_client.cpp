#include "platform/window/endpoint_client.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/window/endpoint_files.h"
#include "platform/window/socket_io.h"
#include "platform/window/window_system.h"

namespace platform::window_detail {

namespace {

constexpr auto kConnectRetryPause = std::chrono::milliseconds(2);

// A full backlog answers EAGAIN: try again until the deadline.
int ConnectTo(const std::filesystem::path& path, Deadline deadline) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string p = path.string();
  if (p.size() >= sizeof(addr.sun_path)) return -1;
  std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
  for (;;) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) return fd;
    const int err = errno;
    close(fd);
    if (err != EAGAIN && err != EINTR) return -1;
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(kConnectRetryPause);
  }
}

// The listener's owner, as the kernel recorded it: another user's socket
// planted under our name gets no request of ours.
bool IsOwnUsersSocket(int fd) {
  ucred peer{};
  socklen_t len = sizeof(peer);
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &len) == 0 && peer.uid == getuid();
}

}  // namespace

std::optional<int64_t> CallEndpoint(const RequestFrame& request, std::span<const uint8_t> bytes,
                                    uint32_t timeoutMs) {
  const Deadline deadline = DeadlineAfter(timeoutMs);
  const std::filesystem::path dir = WindowsDir();
  if (!IsEntryLive(dir, request.target)) return std::nullopt;
  int fd = ConnectTo(EntryPath(dir, request.target, ".sock"), deadline);
  if (fd < 0) return std::nullopt;
  if (!IsOwnUsersSocket(fd)) {
    close(fd);
    return std::nullopt;
  }
  ReplyFrame reply{};
  const bool ok = WriteAll(fd, &request, sizeof(request), deadline) &&
                  (bytes.empty() || WriteAll(fd, bytes.data(), bytes.size(), deadline)) &&
                  ReadAll(fd, &reply, sizeof(reply), deadline);
  close(fd);
  if (!ok || reply.magic != kFrameMagic || reply.status != kReplyDelivered) return std::nullopt;
  return reply.result;
}

}  // namespace platform::window_detail
