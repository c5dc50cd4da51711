/*
 * Runs a simulated tablet's server on one thread. Plug makes the listening socket, publishes the
 * description and starts Run, which polls the stop eventfd, the listener and the clients. Accept
 * adds connections, and Serve handles one frame from a client, whose first frame must be the hello
 * that fixes its channel and path. Push can be called from other threads and shares the client
 * list with Run under m_ClientsLock. Unplug ends the thread before it closes the descriptors.
 */
#include "platform/device/sim/sim_tablet_host.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

#include "platform/core/file_io.h"
#include "platform/device/device_errors.h"

namespace platform::simdev {

SimTabletHost::SimTabletHost(std::filesystem::path simDir, SimTabletDesc desc, ISimTabletHandler& handler)
    : m_SimDir(std::move(simDir)), m_Desc(std::move(desc)), m_Handler(handler) {}

SimTabletHost::~SimTabletHost() { Unplug(); }

bool SimTabletHost::Plug() {
  if (Plugged()) return true;
  std::error_code ec;
  std::filesystem::create_directories(TabletsDir(m_SimDir), ec);
  const std::string sockPath = SocketPathOf(m_SimDir, m_Desc.id).string();
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (sockPath.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, sockPath.c_str(), sockPath.size() + 1);
  ::unlink(sockPath.c_str());
  m_Listen = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (m_Listen < 0) return false;
  if (::bind(m_Listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_Listen, 16) != 0) {
    ::close(m_Listen);
    m_Listen = -1;
    return false;
  }
  m_Wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  SimTabletDesc plugged = m_Desc;
  // Two 32-bit draws make one 64-bit id. The shift binds before the or, so the right-hand draw
  // becomes the high half: 1 on the left and 2 on the right give 0x0000000200000001.
  plugged.plugId = std::random_device{}() | uint64_t{std::random_device{}()} << 32;
  const std::string json = DescToJson(plugged);
  // The description goes out once the socket listens, since a reader may connect as soon as it
  // sees it. Connections made before the thread starts wait in the listen backlog.
  if (m_Wake < 0 || !ReplaceFileAtomically(DescPathOf(m_SimDir, m_Desc.id), json)) {
    if (m_Wake >= 0) ::close(m_Wake);
    ::close(m_Listen);
    ::unlink(sockPath.c_str());
    m_Listen = m_Wake = -1;
    return false;
  }
  m_Thread = std::thread([this] { Run(); });
  return true;
}

void SimTabletHost::Unplug() {
  if (!Plugged()) return;
  std::error_code ec;
  std::filesystem::remove(DescPathOf(m_SimDir, m_Desc.id), ec);
  const uint64_t one = 1;
  (void)!::write(m_Wake, &one, sizeof one);
  // After the join nothing polls or serves these descriptors any more, so they can be closed. The
  // client list still needs its lock, against a Push from another thread.
  m_Thread.join();
  {
    std::lock_guard<std::mutex> guard(m_ClientsLock);
    for (Client& c : m_Clients) ::close(c.fd);
    m_Clients.clear();
  }
  ::close(m_Listen);
  ::close(m_Wake);
  m_Listen = m_Wake = -1;
  std::filesystem::remove(SocketPathOf(m_SimDir, m_Desc.id), ec);
}

void SimTabletHost::Run() {
  for (;;) {
    std::vector<pollfd> fds{{m_Wake, POLLIN, 0}, {m_Listen, POLLIN, 0}};
    {
      std::lock_guard<std::mutex> guard(m_ClientsLock);
      for (const Client& c : m_Clients) fds.push_back({c.fd, POLLIN, 0});
    }
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents) return;
    if (fds[1].revents & POLLIN) Accept();
    std::vector<int> drop;
    for (size_t i = 2; i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      Client copy;
      {
        std::lock_guard<std::mutex> guard(m_ClientsLock);
        for (const Client& c : m_Clients)
          if (c.fd == fds[i].fd) copy = c;
      }
      if (copy.fd < 0) continue;
      // Serve works on a copy without the lock: a handler that sends an input report from
      // OnRequest would otherwise make Push lock a mutex its own thread already holds. The copy is
      // written back to keep what a hello changed.
      const bool keep = Serve(copy);
      std::lock_guard<std::mutex> guard(m_ClientsLock);
      for (Client& c : m_Clients)
        if (c.fd == copy.fd) c = copy;
      if (!keep) drop.push_back(copy.fd);
    }
    if (!drop.empty()) {
      // Clients are removed and closed under one lock, so Push does not send on a closed
      // descriptor, whose number the system may have given to something else.
      std::lock_guard<std::mutex> guard(m_ClientsLock);
      for (int fd : drop) {
        std::erase_if(m_Clients, [fd](const Client& c) { return c.fd == fd; });
        ::close(fd);
      }
    }
  }
}

void SimTabletHost::Accept() {
  for (;;) {
    // The listener is non-blocking, so the loop takes the waiting connections and ends when
    // accept4 fails. New clients are polled from the next round on.
    const int fd = ::accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    Client c;
    c.fd = fd;
    std::lock_guard<std::mutex> guard(m_ClientsLock);
    m_Clients.push_back(c);
  }
}

SimTabletHost::Client::Kind SimTabletHost::KindOf(const std::string& path) const {
  for (const auto& h : m_Desc.hid)
    if (h.path == path) return Client::Kind::kHid;
  for (const auto& u : m_Desc.usb)
    if (u.path == path) return Client::Kind::kUsb;
  for (const auto& g : m_Desc.gatt)
    if (g.path == path) return Client::Kind::kGatt;
  return Client::Kind::kNone;
}

bool SimTabletHost::Serve(Client& client) {
  uint8_t buf[kMaxSimFrame];
  const ssize_t n = ::recv(client.fd, buf, sizeof buf, MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
  if (n <= 0) return false;
  std::vector<uint8_t> frame;
  uint32_t error = kErrSuccess;
  std::vector<uint8_t> reply;
  const Op op = static_cast<Op>(buf[0]);
  if (!client.hello) {
    if (op != Op::kHello || n < 2) return false;
    client.channel = buf[1] == 1 ? Channel::kStream : Channel::kRequests;
    client.path.assign(reinterpret_cast<const char*>(buf + 2), static_cast<size_t>(n - 2));
    client.kind = KindOf(client.path);
    // An unknown path still gets kErrFileNotFound as its answer; the client is dropped afterwards,
    // because the return value below also needs client.hello.
    client.hello = client.kind != Client::Kind::kNone;
    error = client.hello ? kErrSuccess : kErrFileNotFound;
  } else if (client.channel == Channel::kStream) {
    return true;  // stream clients only listen
  } else {
    error = m_Handler.OnRequest(client.path, op, buf + 1, static_cast<size_t>(n - 1), reply);
  }
  PutU32(frame, error);
  frame.insert(frame.end(), reply.begin(), reply.end());
  // The error value takes 4 bytes, so at most kMaxSimFrame - 4 bytes of the handler's reply get
  // through; the rest is cut off.
  if (frame.size() > kMaxSimFrame) frame.resize(kMaxSimFrame);
  return ::send(client.fd, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size()) &&
         client.hello;
}

// Takes two kinds because input reports go to HID and USB clients alike; a caller with one kind
// passes it twice.
int SimTabletHost::Push(Client::Kind a, Client::Kind b, const std::vector<uint8_t>& frame) {
  if (frame.size() > kMaxSimFrame) return 0;
  int reached = 0;
  std::lock_guard<std::mutex> guard(m_ClientsLock);
  for (const Client& c : m_Clients) {
    if (!c.hello || c.channel != Channel::kStream || (c.kind != a && c.kind != b)) continue;
    // A client that does not read loses reports, as with a real device.
    if (::send(c.fd, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
        static_cast<ssize_t>(frame.size()))
      ++reached;
  }
  return reached;
}

int SimTabletHost::SendInputReport(const uint8_t* report, size_t size) {
  std::vector<uint8_t> frame{static_cast<uint8_t>(StreamKind::kInputReport)};
  frame.insert(frame.end(), report, report + size);
  return Push(Client::Kind::kHid, Client::Kind::kUsb, frame);
}

// The frame is the kind, the handle with its low byte first, then the value: handle 0x0012 gives
// 12 00 after the kind. A value longer than kMaxSimFrame - 3 bytes reaches no one.
int SimTabletHost::SendGattNotify(uint16_t handle, const uint8_t* value, size_t size) {
  std::vector<uint8_t> frame{static_cast<uint8_t>(StreamKind::kGattNotify)};
  PutU16(frame, handle);
  frame.insert(frame.end(), value, value + size);
  return Push(Client::Kind::kGatt, Client::Kind::kGatt, frame);
}

}  // namespace platform::simdev
