/*
 * Opens a hidraw node together with an eventfd and wraps the two as one HID device. A read waits
 * on both descriptors at once, so a cancel from another thread ends the wait by making the eventfd
 * readable. Feature reports go straight to the hidraw node, while a string request opens the USB
 * device for that one call. Failures come back as device-service error codes, translated from
 * errno where a system call failed.
 */
#include "platform/device/linux/hidraw_device.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/device/linux/string_descriptor.h"
#include "platform/device/linux/usb_handle.h"

namespace platform::linuxdev {
namespace {

// Largest report hidraw hands out (HID_MAX_BUFFER_SIZE).
constexpr size_t kMaxHidReport = 4096;
// A string descriptor is at most 255 bytes.
constexpr size_t kMaxStringDescriptor = 255;

// Lets callers pass a null error pointer: the code then lands in a per-thread dummy, so the
// methods can write it without a check.
uint32_t* Sink(uint32_t* error) {
  thread_local uint32_t ignored;
  return error ? error : &ignored;
}

class HidrawDevice final : public IHidDevice {
 public:
  // Takes ownership of both descriptors; the destructor closes them, so no Read or Cancel may
  // still be running by then.
  HidrawDevice(int fd, int wakeFd, std::filesystem::path usbDevNode, HidAccess access)
      : m_Fd(fd), m_WakeFd(wakeFd), m_UsbDevNode(std::move(usbDevNode)), m_Access(access) {}
  ~HidrawDevice() override {
    ::close(m_Fd);
    ::close(m_WakeFd);
  }

  IoResult Read(uint8_t* buffer, size_t size, uint32_t timeoutMs) override {
    if (m_Access != HidAccess::kReadWrite) return {IoStatus::kError, 0, kErrAccessDenied};
    // Empties the eventfd, so that a Cancel made while no read was waiting does not abort this
    // one. The descriptor is non-blocking, so this returns at once when there is nothing to empty.
    uint64_t stale;
    (void)!::read(m_WakeFd, &stale, sizeof stale);
    pollfd fds[2] = {{m_Fd, POLLIN, 0}, {m_WakeFd, POLLIN, 0}};
    int ready;
    do {
      // A timeout of 0xFFFFFFFF becomes -1 here, which poll takes as no limit.
      ready = ::poll(fds, 2, static_cast<int>(timeoutMs));
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) return {IoStatus::kError, 0, DeviceErrorOf(errno)};
    if (ready == 0) return {IoStatus::kTimeout, 0, kErrSemTimeout};
    // Cancellation is tested first, so it wins over a report that arrived at the same time; that
    // report stays queued for the next read.
    if (fds[1].revents & POLLIN) return {IoStatus::kCancelled, 0, kErrOperationAborted};
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return {IoStatus::kError, 0, kErrDeviceNotConnected};
    uint8_t report[kMaxHidReport];
    const ssize_t n = ::read(m_Fd, report, sizeof report);
    if (n < 0) {
      // Poll said readable but nothing could be taken; the caller sees an ordinary timeout and can
      // simply read again.
      if (errno == EAGAIN || errno == EINTR) return {IoStatus::kTimeout, 0, kErrSemTimeout};
      return {IoStatus::kError, 0, DeviceErrorOf(errno)};
    }
    if (n == 0) return {IoStatus::kError, 0, kErrDeviceNotConnected};
    // One read takes one report, and what does not fit is dropped: with size 8 and a 12-byte
    // report, 8 bytes are copied.
    const size_t kept = std::min(size, static_cast<size_t>(n));
    std::memcpy(buffer, report, kept);
    return {IoStatus::kOk, kept, kErrSuccess};
  }

  void Cancel() override {
    const uint64_t one = 1;
    (void)!::write(m_WakeFd, &one, sizeof one);
  }

  bool GetIndexedString(uint8_t index, uint8_t* buffer, size_t size, uint32_t* error) override {
    if (m_UsbDevNode.empty()) {
      *Sink(error) = kErrNotSupported;
      return false;
    }
    Result<std::unique_ptr<UsbHandle>> usb = UsbHandle::Open(m_UsbDevNode);
    if (!usb) {
      *Sink(error) = DeviceErrorOf(usb.error().code);
      return false;
    }
    uint8_t raw[kMaxStringDescriptor];
    size_t got = 0;
    // Asks for two bytes more than the caller wants, for the header that StringDescriptorPayload
    // strips: 64 bytes of text need 66.
    if (!usb.value()->GetStringDescriptor(index, raw, std::min(sizeof raw, size + 2), &got, Sink(error))) return false;
    DescriptorPayload payload;
    if (!StringDescriptorPayload(raw, got, payload)) {
      *Sink(error) = kErrGenFailure;
      return false;
    }
    std::memcpy(buffer, payload.data, std::min(size, payload.size));
    return true;
  }

  bool SetFeature(const uint8_t* report, size_t size, uint32_t* error) override {
    if (size == 0 || size > kMaxHidReport) {
      *Sink(error) = kErrInvalidParameter;
      return false;
    }
    // The ioctl takes a writable buffer, so it gets a copy and the caller's const report stays
    // untouched.
    std::vector<uint8_t> copy(report, report + size);
    if (::ioctl(m_Fd, HIDIOCSFEATURE(size), copy.data()) < 0) {
      *Sink(error) = DeviceErrorOf(errno);
      return false;
    }
    return true;
  }

  bool GetFeature(uint8_t* report, size_t size, uint32_t* error) override {
    if (size == 0 || size > kMaxHidReport) {
      *Sink(error) = kErrInvalidParameter;
      return false;
    }
    // The buffer goes both ways: its first byte names the report number on entry, and the kernel
    // writes the report over it.
    if (::ioctl(m_Fd, HIDIOCGFEATURE(size), report) < 0) {
      *Sink(error) = DeviceErrorOf(errno);
      return false;
    }
    return true;
  }

 private:
  const int m_Fd;
  const int m_WakeFd;
  const std::filesystem::path m_UsbDevNode;
  const HidAccess m_Access;
};

}  // namespace

Result<std::unique_ptr<IHidDevice>> OpenHidraw(const std::filesystem::path& devNode,
                                               const std::filesystem::path& usbDevNode, HidAccess access) {
  const int flags = (access == HidAccess::kReadWrite ? O_RDWR : O_WRONLY) | O_CLOEXEC | O_NONBLOCK;
  const int fd = ::open(devNode.c_str(), flags);
  if (fd < 0) return LastSysError("open " + devNode.string());
  const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake < 0) {
    // The error is captured before close, which may change errno.
    SysError failed = LastSysError("eventfd for " + devNode.string());
    ::close(fd);
    return failed;
  }
  return std::unique_ptr<IHidDevice>(std::make_unique<HidrawDevice>(fd, wake, usbDevNode, access));
}

}  // namespace platform::linuxdev
