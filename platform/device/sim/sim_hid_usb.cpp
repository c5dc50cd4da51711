// Simulated HID collections and vendor USB interfaces: requests go over the
// tablet's request channel, input reports arrive on a stream channel opened
// with the device, so reports sent after the open are kept until read, as a
// real handle keeps them.

#include <algorithm>
#include <cstring>

#include "platform/device/sim/sim_device_services.h"
#include "platform/device/sim/sim_socket.h"

namespace platform::simdev {
namespace {

// Turns a null error pointer into a writable one, so the methods below can store or pass on an
// error without a check. The fallback is per thread, so threads that pass null do not write to the
// same variable.
uint32_t* Sink(uint32_t* error) {
  thread_local uint32_t ignored;
  return error ? error : &ignored;
}

// Takes input-report frames off a stream channel, through a fixed buffer.
IoResult ReadReport(SimSocket& stream, uint8_t* buffer, size_t size, uint32_t timeoutMs) {
  uint8_t frame[kMaxSimFrame];
  for (;;) {
    IoResult r = stream.Receive(std::span<uint8_t, kMaxSimFrame>(frame), timeoutMs);
    if (r.status != IoStatus::kOk) return r;
    // The length test comes first: an empty frame leaves frame[0] unset, and r.length - 1 below
    // would wrap around to a huge size.
    if (r.length == 0 || frame[0] != static_cast<uint8_t>(StreamKind::kInputReport)) continue;
    // The first byte is the stream kind, not part of the report. A 10-byte frame holds a 9-byte
    // report; with a size of 8, n is 8 and the ninth byte is lost, because the whole frame has
    // already left the stream.
    const size_t n = std::min(size, r.length - 1);
    if (n) std::memcpy(buffer, frame + 1, n);
    return {IoStatus::kOk, n, kErrSuccess};
  }
}

// Keeps two connections so that a Read waiting on the stream does not hold up strings and feature
// reports, which go over the request connection.
class SimHidDevice final : public IHidDevice {
 public:
  SimHidDevice(std::unique_ptr<SimSocket> requests, std::unique_ptr<SimSocket> stream)
      : m_Requests(std::move(requests)), m_Stream(std::move(stream)) {}

  IoResult Read(uint8_t* buffer, size_t size, uint32_t timeoutMs) override {
    if (!m_Stream) return {IoStatus::kError, 0, kErrAccessDenied};
    return ReadReport(*m_Stream, buffer, size, timeoutMs);
  }

  void Cancel() override {
    if (m_Stream) m_Stream->Cancel();
  }

  bool GetIndexedString(uint8_t index, uint8_t* buffer, size_t size, uint32_t* error) override {
    if (!m_Stream) {
      *Sink(error) = kErrAccessDenied;
      return false;
    }
    // The request is the op, the index and the caller's size, low byte first. A size above 0xFFFF
    // is sent as 0xFFFF, since a plain cast would turn 0x10000 into 0.
    std::vector<uint8_t> frame{static_cast<uint8_t>(Op::kGetIndexedString), index};
    PutU16(frame, static_cast<uint16_t>(std::min<size_t>(size, 0xFFFF)));
    std::vector<uint8_t> reply;
    if (!m_Requests->Request(frame, reply, Sink(error))) return false;
    if (const size_t n = std::min(size, reply.size())) std::memcpy(buffer, reply.data(), n);  // an empty reply has no data()
    return true;
  }

  bool SetFeature(const uint8_t* report, size_t size, uint32_t* error) override {
    // The op takes one byte of the frame, so the longest report is kMaxSimFrame - 1 bytes. Unlike
    // strings, feature reports need no stream and also go through on a write-only handle.
    if (size == 0 || size + 1 > kMaxSimFrame) {
      *Sink(error) = kErrInvalidParameter;
      return false;
    }
    std::vector<uint8_t> frame{static_cast<uint8_t>(Op::kSetFeature)};
    frame.insert(frame.end(), report, report + size);
    std::vector<uint8_t> reply;
    return m_Requests->Request(frame, reply, Sink(error));
  }

  bool GetFeature(uint8_t* report, size_t size, uint32_t* error) override {
    if (size == 0) {
      *Sink(error) = kErrInvalidParameter;
      return false;
    }
    // The buffer is both input and output: its first byte is sent with the request, then the reply
    // is copied over it. That read is why a size of 0 is refused first.
    std::vector<uint8_t> frame{static_cast<uint8_t>(Op::kGetFeature), report[0]};
    PutU16(frame, static_cast<uint16_t>(std::min<size_t>(size, 0xFFFF)));
    std::vector<uint8_t> reply;
    if (!m_Requests->Request(frame, reply, Sink(error))) return false;
    if (const size_t n = std::min(size, reply.size())) std::memcpy(report, reply.data(), n);
    return true;
  }

 private:
  std::unique_ptr<SimSocket> m_Requests;
  std::unique_ptr<SimSocket> m_Stream;  // null for a write-only handle
};

class SimUsbDevice final : public IUsbDevice {
 public:
  SimUsbDevice(SimUsbInterface iface, std::unique_ptr<SimSocket> requests, std::unique_ptr<SimSocket> stream)
      : m_Iface(std::move(iface)), m_Requests(std::move(requests)), m_Stream(std::move(stream)) {}

  bool GetDeviceDescriptor(std::array<uint8_t, kUsbDeviceDescriptorSize>& out, uint32_t* error) override {
    UsbSetupPacket setup{kUsbDirDeviceToHost, kUsbRequestGetDescriptor,
                         static_cast<uint16_t>(kUsbDescriptorTypeDevice << 8), 0, kUsbDeviceDescriptorSize};
    size_t got = 0;
    out.fill(0);
    if (!ControlTransferIn(setup, out.data(), out.size(), &got, error)) return false;
    // A control transfer can succeed with fewer bytes than asked, but a partial descriptor counts
    // as a failure here; out then holds the bytes that came, followed by zeros.
    if (got < kUsbDeviceDescriptorSize) {
      *Sink(error) = kErrGenFailure;
      return false;
    }
    return true;
  }

  bool ControlTransferIn(const UsbSetupPacket& setup, uint8_t* buffer, size_t size, size_t* transferred,
                         uint32_t* error) override {
    if (transferred) *transferred = 0;
    UsbSetupPacket clamped = setup;
    // Asks for no more than the buffer holds: a setup length of 255 with a 64-byte buffer goes out
    // as 64. The copy below keeps to the same number even if the reply is longer.
    clamped.length = static_cast<uint16_t>(std::min<size_t>(setup.length, size));
    const auto bytes = EncodeSetupPacket(clamped);
    std::vector<uint8_t> frame{static_cast<uint8_t>(Op::kControlIn)};
    frame.insert(frame.end(), bytes.begin(), bytes.end());
    std::vector<uint8_t> reply;
    if (!m_Requests->Request(frame, reply, Sink(error))) return false;
    const size_t n = std::min<size_t>(reply.size(), clamped.length);
    if (n) std::memcpy(buffer, reply.data(), n);
    if (transferred) *transferred = n;
    return true;
  }

  bool QueryPipe(uint8_t altSetting, uint8_t pipeIndex, UsbPipeInfo& info) override {
    if (altSetting != 0 || pipeIndex != 0) return false;
    info = m_Iface.pipe;
    return true;
  }

  IoResult ReadPipe(uint8_t pipeId, uint8_t* buffer, size_t size, uint32_t timeoutMs) override {
    if (pipeId != m_Iface.pipe.pipeId) return {IoStatus::kError, 0, kErrInvalidParameter};
    // No null check as in SimHidDevice: OpenSimUsb creates the device only once it has a stream.
    return ReadReport(*m_Stream, buffer, size, timeoutMs);
  }

  void AbortPipe(uint8_t) override { m_Stream->Cancel(); }

 private:
  const SimUsbInterface m_Iface;
  std::unique_ptr<SimSocket> m_Requests;
  std::unique_ptr<SimSocket> m_Stream;
};

}  // namespace

std::unique_ptr<IHidDevice> OpenSimHid(const std::filesystem::path& socket, const std::string& path,
                                       HidAccess access, uint32_t* error) {
  auto requests = SimSocket::Connect(socket, Channel::kRequests, path, error);
  if (!requests) return nullptr;
  std::unique_ptr<SimSocket> stream;
  // Without read access no stream is opened; the null stream is what later makes Read and
  // GetIndexedString answer kErrAccessDenied.
  if (access == HidAccess::kReadWrite) {
    stream = SimSocket::Connect(socket, Channel::kStream, path, error);
    if (!stream) return nullptr;
  }
  return std::make_unique<SimHidDevice>(std::move(requests), std::move(stream));
}

std::unique_ptr<IUsbDevice> OpenSimUsb(const std::filesystem::path& socket, const SimUsbInterface& iface,
                                       uint32_t* error) {
  auto requests = SimSocket::Connect(socket, Channel::kRequests, iface.path, error);
  if (!requests) return nullptr;
  auto stream = SimSocket::Connect(socket, Channel::kStream, iface.path, error);
  if (!stream) return nullptr;
  return std::make_unique<SimUsbDevice>(iface, std::move(requests), std::move(stream));
}

}  // namespace platform::simdev
