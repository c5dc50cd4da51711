/*
 * Connects to a tablet's Unix socket and moves whole frames over it. Connect opens the socket,
 * makes an eventfd for waking and says hello through Request, which sends a frame and waits for
 * its reply under a lock. On a stream connection Receive then waits for pushed frames. Both wait
 * in ReceiveFrame, but only Receive passes the eventfd, so Cancel can end a Receive and not a
 * Request.
 */
#include "platform/device/sim/sim_socket.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform::simdev {
namespace {

int ConnectRaw(const std::filesystem::path& socket) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string path = socket.string();
  // sun_path must also hold the ending zero, so a path of exactly its size is refused rather than
  // cut.
  if (path.size() >= sizeof addr.sun_path) return -1;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool SendFrame(int fd, const std::vector<uint8_t>& frame) {
  if (frame.size() > kMaxSimFrame) return false;
  ssize_t n;
  do {
    // SOCK_SEQPACKET keeps message boundaries, so one send is one frame. MSG_NOSIGNAL makes a
    // closed peer show up as an error instead of SIGPIPE, which would end the process by default.
    n = ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(frame.size());
}

// One frame within `timeoutMs` (< 0: no limit); `wakeFd` (when >= 0) ends the
// wait early.
// One frame into `frame` (kMaxSimFrame bytes); its length in the result.
IoResult ReceiveFrame(int fd, int wakeFd, uint8_t* frame, int timeoutMs) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
  const nfds_t count = wakeFd >= 0 ? 2 : 1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int wait = timeoutMs;
    // After a signal the wait goes on with the time left, not the full limit: 500 ms interrupted
    // after 200 continues with 300. Even at 0 poll runs once, so a frame already queued is
    // delivered.
    if (timeoutMs >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      wait = left.count() > 0 ? static_cast<int>(left.count()) : 0;
    }
    const int ready = ::poll(fds, count, wait);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return {IoStatus::kError, 0, kErrGenFailure};
    if (ready == 0) return {IoStatus::kTimeout, 0, kErrSemTimeout};
    // The wake is looked at before the data, so a cancel wins over a frame that arrived with it;
    // that frame stays queued for the next call.
    if (count == 2 && (fds[1].revents & POLLIN)) {
      uint64_t drained;
      (void)!::read(wakeFd, &drained, sizeof drained);
      return {IoStatus::kCancelled, 0, kErrOperationAborted};
    }
    ssize_t n = ::recv(fd, frame, kMaxSimFrame, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) return {IoStatus::kError, 0, kErrDeviceNotConnected};  // the tablet was unplugged
    return {IoStatus::kOk, static_cast<size_t>(n), kErrSuccess};
  }
}

}  // namespace

std::unique_ptr<SimSocket> SimSocket::Connect(const std::filesystem::path& socket, Channel channel,
                                              const std::string& interfacePath, uint32_t* error) {
  uint32_t ignored;
  if (!error) error = &ignored;
  const int fd = ConnectRaw(socket);
  if (fd < 0) {
    *error = kErrFileNotFound;
    return nullptr;
  }
  const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake < 0) {
    ::close(fd);
    *error = kErrNotEnoughMemory;
    return nullptr;
  }
  // From here sock owns both descriptors, so a refused hello closes them on return.
  std::unique_ptr<SimSocket> sock(new SimSocket(fd, wake));
  std::vector<uint8_t> hello{static_cast<uint8_t>(Op::kHello), static_cast<uint8_t>(channel)};
  hello.insert(hello.end(), interfacePath.begin(), interfacePath.end());
  std::vector<uint8_t> reply;
  if (!sock->Request(hello, reply, error)) return nullptr;
  return sock;
}

bool SimSocket::Probe(const std::filesystem::path& socket) {
  const int fd = ConnectRaw(socket);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

SimSocket::SimSocket(int fd, int wakeFd) : m_Fd(fd), m_WakeFd(wakeFd) {}

SimSocket::~SimSocket() {
  ::close(m_Fd);
  ::close(m_WakeFd);
}

bool SimSocket::Request(const std::vector<uint8_t>& frame, std::vector<uint8_t>& reply, uint32_t* error) {
  uint32_t ignored;
  if (!error) error = &ignored;
  std::lock_guard<std::mutex> guard(m_RequestLock);
  reply.clear();
  if (!SendFrame(m_Fd, frame)) {
    *error = kErrDeviceNotConnected;
    return false;
  }
  uint8_t answer[kMaxSimFrame];
  const IoResult r = ReceiveFrame(m_Fd, -1, answer, static_cast<int>(kRequestTimeoutMs));
  if (r.status != IoStatus::kOk || r.length < 4) {
    *error = kErrDeviceNotConnected;
    return false;
  }
  *error = GetU32(answer);
  // The answer is a 4-byte error value, then the payload, which is handed over even when the error
  // is not 0.
  reply.assign(answer + 4, answer + r.length);
  return *error == kErrSuccess;
}

IoResult SimSocket::Receive(std::vector<uint8_t>& frame, uint32_t timeoutMs) {
  // Grown to full size for receiving, then cut to the frame; after a timeout or an error the
  // length is 0 and the vector ends up empty.
  frame.resize(kMaxSimFrame);
  const IoResult r = Receive(std::span<uint8_t, kMaxSimFrame>(frame.data(), kMaxSimFrame), timeoutMs);
  frame.resize(r.length);
  return r;
}

IoResult SimSocket::Receive(std::span<uint8_t, kMaxSimFrame> frame, uint32_t timeoutMs) {
  m_Waiting = true;
  const IoResult r = ReceiveFrame(m_Fd, m_WakeFd, frame.data(), static_cast<int>(timeoutMs));
  m_Waiting = false;
  uint64_t drained;
  (void)!::read(m_WakeFd, &drained, sizeof drained);  // a cancel that came too late for this wait
  return r;
}

void SimSocket::Cancel() {
  // The eventfd keeps a signal until it is read, so one sent while no Receive runs would end the
  // next one.
  if (!m_Waiting) return;
  const uint64_t one = 1;
  (void)!::write(m_WakeFd, &one, sizeof one);
}

}  // namespace platform::simdev
