#include "platform/device/linux/usb_handle.h"

#include <fcntl.h>
#include <libusb-1.0/libusb.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

namespace platform::linuxdev {
namespace {

uint32_t ErrorOfLibusb(int code) {
  switch (code) {
    case LIBUSB_SUCCESS: return kErrSuccess;
    case LIBUSB_ERROR_ACCESS: return kErrAccessDenied;
    case LIBUSB_ERROR_NO_DEVICE:
    case LIBUSB_ERROR_PIPE:
    case LIBUSB_ERROR_IO: return kErrDeviceNotConnected;
    case LIBUSB_ERROR_NOT_FOUND: return kErrFileNotFound;
    case LIBUSB_ERROR_TIMEOUT: return kErrSemTimeout;
    case LIBUSB_ERROR_BUSY: return kErrBusy;
    case LIBUSB_ERROR_INVALID_PARAM: return kErrInvalidParameter;
    case LIBUSB_ERROR_NO_MEM: return kErrNotEnoughMemory;
    case LIBUSB_ERROR_INTERRUPTED: return kErrOperationAborted;
    case LIBUSB_ERROR_OVERFLOW: return kErrMoreData;
    case LIBUSB_ERROR_NOT_SUPPORTED: return kErrNotSupported;
    default: return kErrGenFailure;
  }
}

void Set(uint32_t* error, uint32_t value) {
  if (error) *error = value;
}

void LIBUSB_CALL OnTransferDone(libusb_transfer* transfer) { *static_cast<int*>(transfer->user_data) = 1; }

}  // namespace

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

Result<std::unique_ptr<UsbHandle>> UsbHandle::Open(const std::filesystem::path& node) {
  const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return LastSysError("open " + node.string());
  // The node is ours already: no bus scan and no hot-plug thread in our contexts.
  static std::once_flag noDiscovery;
  std::call_once(noDiscovery, [] { libusb_set_option(nullptr, LIBUSB_OPTION_NO_DEVICE_DISCOVERY); });
  libusb_context* context = nullptr;
  if (libusb_init(&context) != LIBUSB_SUCCESS) {
    ::close(fd);
    return SysError{ENOMEM, "libusb_init for " + node.string()};
  }
  libusb_device_handle* handle = nullptr;
  if (const int rc = libusb_wrap_sys_device(context, static_cast<intptr_t>(fd), &handle); rc != LIBUSB_SUCCESS) {
    libusb_exit(context);
    ::close(fd);
    return SysError{rc == LIBUSB_ERROR_NO_DEVICE ? ENODEV : EIO,
                    std::string("libusb_wrap_sys_device ") + node.string() + " (" + libusb_error_name(rc) + ")"};
  }
  return std::unique_ptr<UsbHandle>(new UsbHandle(context, handle, fd));
}

UsbHandle::~UsbHandle() {
  if (m_Claimed >= 0) {
    libusb_release_interface(m_Handle, m_Claimed);
    if (m_Reattach) libusb_attach_kernel_driver(m_Handle, m_Claimed);
  }
  libusb_close(m_Handle);
  libusb_exit(m_Context);
  ::close(m_Fd);
}

bool UsbHandle::DeviceDescriptor(std::array<uint8_t, kUsbDeviceDescriptorSize>& out, uint32_t* error) {
  libusb_device_descriptor d{};
  if (const int rc = libusb_get_device_descriptor(libusb_get_device(m_Handle), &d); rc != LIBUSB_SUCCESS) {
    Set(error, ErrorOfLibusb(rc));
    return false;
  }
  const uint8_t bytes[kUsbDeviceDescriptorSize] = {
      d.bLength, d.bDescriptorType, static_cast<uint8_t>(d.bcdUSB), static_cast<uint8_t>(d.bcdUSB >> 8),
      d.bDeviceClass, d.bDeviceSubClass, d.bDeviceProtocol, d.bMaxPacketSize0,
      static_cast<uint8_t>(d.idVendor), static_cast<uint8_t>(d.idVendor >> 8), static_cast<uint8_t>(d.idProduct),
      static_cast<uint8_t>(d.idProduct >> 8), static_cast<uint8_t>(d.bcdDevice),
      static_cast<uint8_t>(d.bcdDevice >> 8), d.iManufacturer, d.iProduct, d.iSerialNumber, d.bNumConfigurations};
  std::memcpy(out.data(), bytes, kUsbDeviceDescriptorSize);
  Set(error, kErrSuccess);
  return true;
}

bool UsbHandle::ControlIn(const UsbSetupPacket& setup, uint8_t* buffer, size_t size, size_t* transferred,
                          uint32_t* error) {
  if (transferred) *transferred = 0;
  const uint16_t length = static_cast<uint16_t>(std::min<size_t>(setup.length, size));
  const int n = libusb_control_transfer(m_Handle, setup.requestType | kUsbDirDeviceToHost, setup.request, setup.value,
                                        setup.index, buffer, length, kControlTimeoutMs);
  if (n < 0) {
    Set(error, ErrorOfLibusb(n));
    return false;
  }
  if (transferred) *transferred = static_cast<size_t>(n);
  Set(error, kErrSuccess);
  return true;
}

bool UsbHandle::GetStringDescriptor(uint8_t index, uint8_t* buffer, size_t size, size_t* transferred,
                                    uint32_t* error) {
  const UsbSetupPacket setup{kUsbDirDeviceToHost, kUsbRequestGetDescriptor,
                             static_cast<uint16_t>((kUsbDescriptorTypeString << 8) | index), kLangEnglishUs,
                             static_cast<uint16_t>(std::min<size_t>(size, 0xFFFF))};
  return ControlIn(setup, buffer, size, transferred, error);
}

bool UsbHandle::ClaimInterface(int number, uint32_t* error) {
  if (libusb_kernel_driver_active(m_Handle, number) == 1) {
    if (const int rc = libusb_detach_kernel_driver(m_Handle, number); rc != LIBUSB_SUCCESS) {
      Set(error, ErrorOfLibusb(rc));
      return false;
    }
    m_Reattach = true;
  }
  if (const int rc = libusb_claim_interface(m_Handle, number); rc != LIBUSB_SUCCESS) {
    if (m_Reattach) libusb_attach_kernel_driver(m_Handle, number);
    m_Reattach = false;
    Set(error, ErrorOfLibusb(rc));
    return false;
  }
  m_Claimed = number;
  return true;
}

std::vector<UsbPipeInfo> UsbHandle::Pipes(int interfaceNumber, uint8_t altSetting) {
  std::vector<UsbPipeInfo> pipes;
  libusb_config_descriptor* config = nullptr;
  if (libusb_get_active_config_descriptor(libusb_get_device(m_Handle), &config) != LIBUSB_SUCCESS) return pipes;
  for (int i = 0; i < config->bNumInterfaces; ++i) {
    const libusb_interface& iface = config->interface[i];
    for (int a = 0; a < iface.num_altsetting; ++a) {
      const libusb_interface_descriptor& setting = iface.altsetting[a];
      if (setting.bInterfaceNumber != interfaceNumber || setting.bAlternateSetting != altSetting) continue;
      for (int e = 0; e < setting.bNumEndpoints; ++e) {
        const libusb_endpoint_descriptor& ep = setting.endpoint[e];
        UsbPipeInfo pipe;
        pipe.pipeId = ep.bEndpointAddress;
        pipe.pipeType = static_cast<UsbPipeType>(ep.bmAttributes & 0x03);
        pipe.maximumPacketSize = static_cast<uint16_t>(ep.wMaxPacketSize & 0x7FF);
        pipe.interval = ep.bInterval;
        pipes.push_back(pipe);
      }
    }
  }
  libusb_free_config_descriptor(config);
  return pipes;
}

IoResult UsbHandle::ReadEndpoint(uint8_t endpoint, bool interrupt, uint8_t* buffer, size_t size,
                                 uint32_t timeoutMs) {
  std::lock_guard<std::mutex> guard(m_ReadLock);
  libusb_transfer* transfer = libusb_alloc_transfer(0);
  if (!transfer) return {IoStatus::kError, 0, kErrNotEnoughMemory};
  int done = 0;
  const int length = static_cast<int>(std::min<size_t>(size, 0x7FFFFFFF));
  const unsigned wait = timeoutMs == 0 ? 1 : timeoutMs;  // 0 would mean no time-out to libusb
  if (interrupt) {
    libusb_fill_interrupt_transfer(transfer, m_Handle, endpoint, buffer, length, OnTransferDone, &done, wait);
  } else {
    libusb_fill_bulk_transfer(transfer, m_Handle, endpoint, buffer, length, OnTransferDone, &done, wait);
  }
  if (const int rc = libusb_submit_transfer(transfer); rc != LIBUSB_SUCCESS) {
    libusb_free_transfer(transfer);
    return {IoStatus::kError, 0, ErrorOfLibusb(rc)};
  }
  {
    std::lock_guard<std::mutex> lock(m_TransferLock);
    m_Transfer = transfer;
  }
  // The transfer carries its own time-out; events are handled until it ends
  // (completed, timed out, cancelled or failed) and its memory can go.
  while (!done) {
    timeval tv{0, 100 * 1000};
    const int rc = libusb_handle_events_timeout_completed(m_Context, &tv, &done);
    if (rc != LIBUSB_SUCCESS && rc != LIBUSB_ERROR_INTERRUPTED) {
      libusb_cancel_transfer(transfer);
    }
  }
  {
    std::lock_guard<std::mutex> lock(m_TransferLock);
    m_Transfer = nullptr;
  }
  IoResult result;
  switch (transfer->status) {
    case LIBUSB_TRANSFER_COMPLETED: result = {IoStatus::kOk, static_cast<size_t>(transfer->actual_length), kErrSuccess}; break;
    case LIBUSB_TRANSFER_TIMED_OUT: result = {IoStatus::kTimeout, 0, kErrSemTimeout}; break;
    case LIBUSB_TRANSFER_CANCELLED: result = {IoStatus::kCancelled, 0, kErrOperationAborted}; break;
    case LIBUSB_TRANSFER_NO_DEVICE: result = {IoStatus::kError, 0, kErrDeviceNotConnected}; break;
    default: result = {IoStatus::kError, 0, kErrDeviceNotConnected}; break;
  }
  libusb_free_transfer(transfer);
  return result;
}

void UsbHandle::Cancel() {
  std::lock_guard<std::mutex> lock(m_TransferLock);
  if (m_Transfer) libusb_cancel_transfer(m_Transfer);
}

}  // namespace platform::linuxdev
