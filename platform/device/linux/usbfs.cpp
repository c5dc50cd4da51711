#include "platform/device/linux/usbfs.h"

#include <fcntl.h>
#include <linux/usbdevice_fs.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

namespace platform::linuxdev {

uint32_t DeviceErrorOf(int err) {
  switch (err) {
    case 0: return kErrSuccess;
    case ENOENT: return kErrFileNotFound;
    case EACCES:
    case EPERM: return kErrAccessDenied;
    case ENODEV:
    case ESHUTDOWN:
    case EPIPE:
    case EIO: return kErrDeviceNotConnected;
    case ETIMEDOUT: return kErrSemTimeout;
    case EBUSY: return kErrBusy;
    case EINVAL: return kErrInvalidParameter;
    case ENOMEM: return kErrNotEnoughMemory;
    case ECANCELED: return kErrOperationAborted;
    case EOVERFLOW: return kErrMoreData;
    default: return kErrGenFailure;
  }
}

std::unique_ptr<Usbfs> Usbfs::Open(const std::filesystem::path& node, uint32_t* error) {
  const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = DeviceErrorOf(errno);
    return nullptr;
  }
  const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake < 0) {
    ::close(fd);
    if (error) *error = kErrNotEnoughMemory;
    return nullptr;
  }
  return std::unique_ptr<Usbfs>(new Usbfs(fd, wake));
}

Usbfs::~Usbfs() {
  if (m_Claimed >= 0) {
    unsigned int number = static_cast<unsigned int>(m_Claimed);
    ::ioctl(m_Fd, USBDEVFS_RELEASEINTERFACE, &number);
  }
  ::close(m_Fd);
  ::close(m_WakeFd);
}

bool Usbfs::ControlIn(const UsbSetupPacket& setup, uint8_t* buffer, size_t size, size_t* transferred,
                      uint32_t* error) {
  if (transferred) *transferred = 0;
  usbdevfs_ctrltransfer ctrl{};
  ctrl.bRequestType = setup.requestType | kUsbDirDeviceToHost;
  ctrl.bRequest = setup.request;
  ctrl.wValue = setup.value;
  ctrl.wIndex = setup.index;
  ctrl.wLength = static_cast<uint16_t>(std::min<size_t>(setup.length, size));
  ctrl.timeout = kControlTimeoutMs;
  ctrl.data = buffer;
  const int n = ::ioctl(m_Fd, USBDEVFS_CONTROL, &ctrl);
  if (n < 0) {
    if (error) *error = DeviceErrorOf(errno);
    return false;
  }
  if (transferred) *transferred = static_cast<size_t>(n);
  if (error) *error = kErrSuccess;
  return true;
}

bool Usbfs::GetStringDescriptor(uint8_t index, uint8_t* buffer, size_t size, size_t* transferred,
                                uint32_t* error) {
  const UsbSetupPacket setup{kUsbDirDeviceToHost, kUsbRequestGetDescriptor,
                             static_cast<uint16_t>((kUsbDescriptorTypeString << 8) | index), kLangEnglishUs,
                             static_cast<uint16_t>(std::min<size_t>(size, 0xFFFF))};
  return ControlIn(setup, buffer, size, transferred, error);
}

bool Usbfs::ClaimInterface(int number, uint32_t* error) {
  usbdevfs_ioctl command{};
  command.ifno = number;
  command.ioctl_code = USBDEVFS_DISCONNECT;
  ::ioctl(m_Fd, USBDEVFS_IOCTL, &command);  // ENODATA when no driver is bound
  unsigned int ifno = static_cast<unsigned int>(number);
  if (::ioctl(m_Fd, USBDEVFS_CLAIMINTERFACE, &ifno) != 0) {
    if (error) *error = DeviceErrorOf(errno);
    return false;
  }
  m_Claimed = number;
  return true;
}

IoResult Usbfs::ReadEndpoint(uint8_t endpoint, bool interrupt, uint8_t* buffer, size_t size, uint32_t timeoutMs) {
  std::lock_guard<std::mutex> guard(m_ReadLock);
  uint64_t stale;
  (void)!::read(m_WakeFd, &stale, sizeof stale);  // a cancel aimed at an earlier read
  usbdevfs_urb urb{};
  urb.type = interrupt ? USBDEVFS_URB_TYPE_INTERRUPT : USBDEVFS_URB_TYPE_BULK;
  urb.endpoint = endpoint;
  urb.buffer = buffer;
  urb.buffer_length = static_cast<int>(std::min<size_t>(size, 0x7FFFFFFF));
  if (::ioctl(m_Fd, USBDEVFS_SUBMITURB, &urb) != 0) return {IoStatus::kError, 0, DeviceErrorOf(errno)};

  pollfd fds[2] = {{m_Fd, POLLOUT, 0}, {m_WakeFd, POLLIN, 0}};
  IoStatus ending = IoStatus::kOk;
  int ready;
  do {
    ready = ::poll(fds, 2, static_cast<int>(timeoutMs));
  } while (ready < 0 && errno == EINTR);
  const int pollError = ready < 0 ? errno : 0;
  // A failed wait must not fall through to a reap that waits for ever.
  if (ready < 0) ending = IoStatus::kError;
  if (ready == 0) ending = IoStatus::kTimeout;
  if (ready > 0 && (fds[1].revents & POLLIN)) {
    uint64_t drained;
    (void)!::read(m_WakeFd, &drained, sizeof drained);
    ending = IoStatus::kCancelled;
  }
  if (ending != IoStatus::kOk) ::ioctl(m_Fd, USBDEVFS_DISCARDURB, &urb);
  // The URB must be reaped before its memory goes, whatever happened.
  void* reaped = nullptr;
  if (::ioctl(m_Fd, USBDEVFS_REAPURB, &reaped) != 0) return {IoStatus::kError, 0, DeviceErrorOf(errno)};
  if (ending == IoStatus::kError) return {IoStatus::kError, 0, DeviceErrorOf(pollError)};
  if (ending == IoStatus::kTimeout) return {IoStatus::kTimeout, 0, kErrSemTimeout};
  if (ending == IoStatus::kCancelled) return {IoStatus::kCancelled, 0, kErrOperationAborted};
  if (urb.status != 0) return {IoStatus::kError, 0, DeviceErrorOf(-urb.status)};
  return {IoStatus::kOk, static_cast<size_t>(urb.actual_length), kErrSuccess};
}

void Usbfs::Cancel() {
  const uint64_t one = 1;
  (void)!::write(m_WakeFd, &one, sizeof one);
}

}  // namespace platform::linuxdev
