#include "platform/window/endpoint_client.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <poll.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/window/endpoint_files.h"
#include "platform/window/socket_io.h"
#include "platform/window/window_system.h"

namespace platform::window_detail {

namespace {

constexpr auto kConnectRetryPause = std::chrono::milliseconds(2);
// Requests up to this size (frame included) are written at once.
constexpr size_t kOneWriteBytes = 4096;
// Windows of other processes this process keeps a connection to; beyond this
// the idle ones are closed.
constexpr size_t kMaxKeptConnections = 64;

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

// One connection kept to one window of another process; one call at a time.
struct KeptConnection {
  std::mutex lock;  // held for a whole call on fd
  int fd = -1;
  ~KeptConnection() {
    if (fd >= 0) close(fd);
  }
};

class ConnectionPool {
 public:
  std::shared_ptr<KeptConnection> Get(WindowHandle target) {
    std::lock_guard guard(m_Lock);
    auto& slot = m_Conns[target];
    if (!slot) {
      if (m_Conns.size() > kMaxKeptConnections) DropIdle(target);
      slot = std::make_shared<KeptConnection>();
    }
    return slot;
  }

 private:
  // Forgets the connections no call is using (a call in progress keeps its own).
  void DropIdle(WindowHandle keep) {
    for (auto it = m_Conns.begin(); it != m_Conns.end();) {
      if (it->first != keep && it->second && it->second.use_count() == 1) {
        it = m_Conns.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::mutex m_Lock;  // guards m_Conns
  std::map<WindowHandle, std::shared_ptr<KeptConnection>> m_Conns;
};

ConnectionPool& Pool() {
  static ConnectionPool* pool = new ConnectionPool;  // used by any thread until exit
  return *pool;
}

// A kept connection the owner closed (or wrote to out of turn) is no use.
bool StillOpen(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) == 0;
}

enum class Outcome { kAnswered, kLost, kFailed };

// One request and its answer on `fd`. kLost: the connection was found closed
// before any of the answer came (a kept connection the owner let go: the
// request can be made again on a new one); kFailed: anything else.
Outcome Exchange(int fd, const RequestFrame& request, std::span<const uint8_t> bytes, Deadline deadline,
                 ReplyFrame& reply) {
  const auto lost = [] { return errno == EPIPE || errno == ECONNRESET; };
  // A small request leaves in one write, so the owner wakes once for it.
  if (bytes.size() <= kOneWriteBytes - sizeof(request)) {
    uint8_t whole[kOneWriteBytes];
    std::memcpy(whole, &request, sizeof(request));
    if (!bytes.empty()) std::memcpy(whole + sizeof(request), bytes.data(), bytes.size());
    if (!WriteAll(fd, whole, sizeof(request) + bytes.size(), deadline)) return lost() ? Outcome::kLost : Outcome::kFailed;
  } else if (!WriteAll(fd, &request, sizeof(request), deadline) || !WriteAll(fd, bytes.data(), bytes.size(), deadline)) {
    return lost() ? Outcome::kLost : Outcome::kFailed;
  }
  auto* p = reinterpret_cast<uint8_t*>(&reply);
  size_t got = 0;
  while (got < sizeof(reply)) {
    const ssize_t n = recv(fd, p + got, sizeof(reply) - got, MSG_DONTWAIT);
    if (n > 0) {
      got += static_cast<size_t>(n);
      continue;
    }
    if (n == 0) return got == 0 ? Outcome::kLost : Outcome::kFailed;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd pf{fd, POLLIN, 0};
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) return Outcome::kFailed;
      if (poll(&pf, 1, static_cast<int>(left)) < 0 && errno != EINTR) return Outcome::kFailed;
      continue;
    }
    return got == 0 && lost() ? Outcome::kLost : Outcome::kFailed;
  }
  return Outcome::kAnswered;
}

// A new connection to the window's socket, of our own user; -1 when none.
// The registry folder is looked up here, once per connection.
int OpenConnection(WindowHandle target, Deadline deadline) {
  const std::filesystem::path dir = WindowsDir();
  if (!IsEntryLive(dir, target)) return -1;
  int fd = ConnectTo(EntryPath(dir, target, ".sock"), deadline);
  if (fd < 0) return -1;
  if (!IsOwnUsersSocket(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

std::optional<int64_t> Answered(const ReplyFrame& reply) {
  if (reply.magic != kFrameMagic || reply.status != kReplyDelivered) return std::nullopt;
  return reply.result;
}

}  // namespace

// The kept connection of the target is used when no other call of this
// process uses it; else a connection of its own serves the call and is closed.
// A connection whose call failed is closed: a late answer must never be
// taken for the next request's.
std::optional<int64_t> CallEndpoint(const RequestFrame& request, std::span<const uint8_t> bytes,
                                    uint32_t timeoutMs) {
  const Deadline deadline = DeadlineAfter(timeoutMs);
  ReplyFrame reply{};
  std::shared_ptr<KeptConnection> kept = Pool().Get(request.target);
  std::unique_lock use(kept->lock, std::try_to_lock);
  if (!use.owns_lock()) {
    const int fd = OpenConnection(request.target, deadline);
    if (fd < 0) return std::nullopt;
    const Outcome outcome = Exchange(fd, request, bytes, deadline, reply);
    close(fd);
    return outcome == Outcome::kAnswered ? Answered(reply) : std::nullopt;
  }
  if (kept->fd >= 0) {
    Outcome outcome = StillOpen(kept->fd) ? Exchange(kept->fd, request, bytes, deadline, reply) : Outcome::kLost;
    if (outcome == Outcome::kAnswered) return Answered(reply);
    close(kept->fd);
    kept->fd = -1;
    if (outcome == Outcome::kFailed) return std::nullopt;
  }
  kept->fd = OpenConnection(request.target, deadline);
  if (kept->fd < 0) return std::nullopt;
  if (Exchange(kept->fd, request, bytes, deadline, reply) == Outcome::kAnswered) return Answered(reply);
  close(kept->fd);
  kept->fd = -1;
  return std::nullopt;
}

}  // namespace platform::window_detail
