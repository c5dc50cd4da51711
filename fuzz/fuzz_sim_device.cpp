// The simulated device backend facing a tablet that answers anything: a
// stand-in tablet in this process serves a HID collection, a vendor USB
// interface and a GATT service on one socket (platform/device/sim/sim_wire.h)
// and answers every hello, request and stream with the next frame of the
// input. The backend is used as the driver uses it: strings, features,
// control transfers, reads and notifications.
//
// Input: frames of [length low][length high (low 4 bits)][bytes...].

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "fuzz/fuzz_scratch.h"
#include "platform/device/sim/sim_device_services.h"
#include "platform/device/sim/sim_wire.h"

namespace {

namespace sim = platform::simdev;

// The one id behind the socket path, the description file and the description's own id field, so
// the backend finds all three under one name.
constexpr const char* kTabletId = "f1";
// Description() publishes these three paths and UseHid, UseUsb and UseGatt open by them; a path
// changed on one side only makes the open fail and that part returns early.
constexpr const char* kHidPath = "\\\\?\\hid#vid_256c&pid_006d&mi_00#f1";
constexpr const char* kUsbPath = "\\\\?\\usb#vid_256c&pid_006d&mi_01#f1";
constexpr const char* kGattPath = "\\\\?\\bthledevice#{0000ffe0-0000-1000-8000-00805f9b34fb}_dev#f1";
// Bounds each HID and pipe read and the final wait in UseGatt. An input that leaves nothing to
// read pays it several times per run, so a larger value slows fuzzing.
constexpr uint32_t kReadWaitMs = 2;
// With the frame that answers the opening datagram, a stream takes up to 9 frames at once; the
// rest stay for later requests.
constexpr size_t kMaxStreamFrames = 8;

sim::SimTabletDesc Description() {
  sim::SimTabletDesc d;
  d.id = kTabletId;
  d.vendorId = 0x256C;
  d.productId = 0x006D;
  d.hid.push_back({kHidPath, 0, 1, 0xFF0A, 1, false, ""});
  sim::SimUsbInterface usb;
  usb.path = kUsbPath;
  usb.pipe.pipeType = platform::UsbPipeType::kInterrupt;
  usb.pipe.pipeId = 0x81;
  usb.pipe.maximumPacketSize = 64;
  d.usb.push_back(usb);
  sim::SimGattService g;
  g.path = kGattPath;
  g.service = platform::kGattServiceFFE0;
  g.characteristics.push_back({platform::kGattCharPenData, 0x10, true, false, false});
  g.characteristics.push_back({platform::kGattCharCommand, 0x12, true, false, true});
  d.gatt.push_back(g);
  return d;
}

// The stand-in tablet: one thread, every connection on one poll.
class FakeTablet {
 public:
  // The socket listens and the description is on disk before the thread starts, so a backend
  // created after this constructor finds a tablet it can connect to.
  explicit FakeTablet(const std::filesystem::path& simDir) {
    std::filesystem::create_directories(sim::TabletsDir(simDir));
    const std::string path = sim::SocketPathOf(simDir, kTabletId).string();
    m_Listen = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The zeroed address and the copy limit of one byte less than the field keep the path
    // terminated.
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    if (bind(m_Listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_Listen, 16) != 0) abort();
    // The temporary stream closes at the end of this statement, so the description is fully
    // written before anything reads it.
    std::ofstream(sim::DescPathOf(simDir, kTabletId)) << sim::DescToJson(Description());
    m_Thread = std::thread([this] { Run(); });
  }
  // Joining comes before the closes because m_Conns has no lock and belongs to the server thread
  // until that thread has ended.
  ~FakeTablet() {
    m_Stop = true;
    m_Thread.join();
    for (auto& [fd, state] : m_Conns) close(fd);
    close(m_Listen);
  }

  void SetScript(std::deque<std::vector<uint8_t>> frames) {
    std::lock_guard guard(m_Lock);
    m_Script = std::move(frames);
  }
  // True once the last frame has been taken, which can be before it is sent or the backend has
  // handled it.
  bool ScriptEmpty() {
    std::lock_guard guard(m_Lock);
    return m_Script.empty();
  }

 private:
  enum class Conn { kNew, kRequests, kStream };

  // The next frame of the script, or false when it is spent.
  bool Next(std::vector<uint8_t>& frame) {
    std::lock_guard guard(m_Lock);
    if (m_Script.empty()) return false;
    frame = std::move(m_Script.front());
    m_Script.pop_front();
    return true;
  }

  // Answers one datagram of `fd`; false when the connection is to go.
  bool Answer(int fd, Conn& state) {
    uint8_t in[sim::kMaxSimFrame];
    const ssize_t n = recv(fd, in, sizeof in, MSG_DONTWAIT);
    // EAGAIN means no datagram is waiting and keeps the connection; a return of zero or another
    // error drops it.
    if (n <= 0) return n < 0 && errno == EAGAIN;
    // The first datagram fixes the kind for the connection's whole life: a second byte of 1 makes
    // it a stream, anything else, a one-byte datagram included, a request connection.
    if (state == Conn::kNew) state = n >= 2 && in[1] == 1 ? Conn::kStream : Conn::kRequests;
    std::vector<uint8_t> out;
    // A spent script drops the connection, so the backend meets a hang-up instead of waiting for a
    // reply. MSG_NOSIGNAL turns a peer that has gone into an error rather than a SIGPIPE that
    // would end the process.
    if (!Next(out) || send(fd, out.data(), out.size(), MSG_NOSIGNAL) < 0) return false;
    if (state != Conn::kStream) return true;
    // Sent without waiting: if the backend reads slowly, a frame is lost rather than the only
    // server thread blocked.
    for (size_t i = 0; i < kMaxStreamFrames && Next(out); ++i) send(fd, out.data(), out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    return true;
  }

  void Run() {
    while (!m_Stop) {
      // Index 0 is the listener and connections start at 1. The list is a copy, so erasing from
      // m_Conns in the loop below does not disturb the walk.
      std::vector<pollfd> fds{{m_Listen, POLLIN, 0}};
      for (auto& [fd, state] : m_Conns) fds.push_back({fd, POLLIN, 0});
      // The 5 ms timeout also bounds how long the destructor waits for m_Stop to be noticed.
      if (poll(fds.data(), fds.size(), 5) <= 0) continue;
      for (size_t i = 1; i < fds.size(); ++i) {
        if (!fds[i].revents) continue;
        if (!Answer(fds[i].fd, m_Conns[fds[i].fd])) {
          close(fds[i].fd);
          m_Conns.erase(fds[i].fd);
        }
      }
      // Accepting comes after the loop because the system may reuse a descriptor number just
      // closed there; the new connection is then not mistaken for the old entry in fds.
      if (fds[0].revents & POLLIN) {
        const int fd = accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) m_Conns[fd] = Conn::kNew;
      }
    }
  }

  int m_Listen = -1;
  std::map<int, Conn> m_Conns;  // server thread only
  std::mutex m_Lock;             // guards m_Script
  std::deque<std::vector<uint8_t>> m_Script;
  std::atomic<bool> m_Stop{false};
  std::thread m_Thread;
};

// Splits the input into frames of up to 4095 bytes. The bytes 03 10 AA BB give length 3, as the
// high nibble of 10 is ignored, but only two bytes remain, so the frame is AA BB. A single byte
// left at the end is dropped.
std::deque<std::vector<uint8_t>> Frames(const uint8_t* data, size_t size) {
  std::deque<std::vector<uint8_t>> out;
  size_t at = 0;
  while (at + 2 <= size) {
    const size_t length = data[at] | (data[at + 1] & 0x0F) << 8;
    at += 2;
    const size_t take = length < size - at ? length : size - at;
    out.emplace_back(data + at, data + at + take);
    at += take;
  }
  return out;
}

void UseHid(platform::IDeviceServices& devices) {
  uint32_t error = 0;
  auto hid = devices.OpenHid(kHidPath, platform::HidAccess::kReadWrite, &error);
  if (!hid) return;
  uint8_t buffer[256] = {};
  hid->GetIndexedString(201, buffer, sizeof buffer, &error);
  hid->GetIndexedString(200, buffer, 64, &error);
  uint8_t feature[64] = {2, 0xB0};
  hid->SetFeature(feature, sizeof feature, &error);
  hid->GetFeature(feature, sizeof feature, &error);
  hid->Read(buffer, 64, kReadWaitMs);
  // Offers only 14 bytes after the 64 above, so a frame can be longer than the caller's room.
  hid->Read(buffer, 14, kReadWaitMs);
}

void UseUsb(platform::IDeviceServices& devices) {
  uint32_t error = 0;
  auto usb = devices.OpenUsb(kUsbPath, &error);
  if (!usb) return;
  std::array<uint8_t, platform::kUsbDeviceDescriptorSize> desc{};
  usb->GetDeviceDescriptor(desc, &error);
  uint8_t buffer[128] = {};
  size_t got = 0;
  usb->ControlTransferIn({0x80, 6, 0x03C9, 0x0409, 128}, buffer, sizeof buffer, &got, &error);
  if (got > sizeof buffer) __builtin_trap();
  // The setup packet asks for 64 bytes but the buffer has room for 16; the reported count must
  // keep to the buffer, not to the request.
  usb->ControlTransferIn({0x80, 6, 0x03C8, 0x0409, 64}, buffer, 16, &got, &error);
  if (got > 16) __builtin_trap();
  platform::UsbPipeInfo pipe;
  if (usb->QueryPipe(0, 0, pipe)) {
    const platform::IoResult r = usb->ReadPipe(pipe.pipeId, buffer, 64, kReadWaitMs);
    if (r.length > 64) __builtin_trap();
  }
}

void UseGatt(platform::IDeviceServices& devices, FakeTablet& tablet) {
  uint32_t error = 0;
  auto gatt = devices.OpenGattService(kGattPath, &error);
  if (!gatt) return;
  // Atomic because the callbacks may run on another thread, and declared before subs so that it
  // outlives them.
  std::atomic<size_t> notified{0};
  std::vector<std::unique_ptr<platform::IGattSubscription>> subs;
  for (const platform::GattCharacteristic& c : gatt->GetCharacteristics()) {
    // Reading the last byte makes a length beyond the real data visible to a memory checker; an
    // empty notification is not read at all.
    subs.push_back(gatt->Subscribe(
        c, [&](const uint8_t* d, size_t n) { notified += n ? d[n - 1] != 0xFF : 0; }, &error));
  }
  const uint8_t command[8] = {0xCD, 201};
  for (const platform::GattCharacteristic& c : gatt->GetCharacteristics()) {
    gatt->WriteValue(c, command, sizeof command, true, &error);
  }
  gatt->IsConnected();
  // The stack thread hands out what the stream carried.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadWaitMs);
  while (!tablet.ScriptEmpty() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  // Ends the subscriptions while gatt and the counter their callbacks use still exist.
  subs.clear();
}

}  // namespace

// The statics are built in the order they depend on each other, folder, tablet, backend, and live
// across inputs. The Use calls draw frames from one script, so changing their order changes what a
// saved input means.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchDir scratch("fuzz_sim_device");
  static FakeTablet tablet(scratch.path());
  static const std::unique_ptr<platform::IDeviceServices> devices = sim::CreateSimDeviceServices(scratch.path());
  tablet.SetScript(Frames(data, size));
  devices->EnumHidInterfaces();
  devices->EnumUsbInterfaces();
  UseHid(*devices);
  UseUsb(*devices);
  UseGatt(*devices, tablet);
  // Leftover frames must not answer requests made before the next input sets its own script.
  tablet.SetScript({});
  return 0;
}
