#pragma once
// A USB device opened through libusb on its node (/dev/bus/usb/BBB/DDD):
// control transfers, one claimed interface (its kernel driver detached while
// claimed and given back on close) and cancellable reads from an IN endpoint.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/result.h"
#include "platform/device/device_errors.h"
#include "platform/device/usb_device.h"

struct libusb_context;
struct libusb_device_handle;
struct libusb_transfer;

namespace platform::linuxdev {

inline constexpr uint16_t kLangEnglishUs = 0x0409;
inline constexpr uint32_t kControlTimeoutMs = 1000;

// errno → our error values.
uint32_t DeviceErrorOf(int err);

class UsbHandle {
 public:
  // Opens the node read-write; the error names the node and the errno.
  static Result<std::unique_ptr<UsbHandle>> Open(const std::filesystem::path& node);
  ~UsbHandle();
  UsbHandle(const UsbHandle&) = delete;
  UsbHandle& operator=(const UsbHandle&) = delete;

  // The 18-byte device descriptor.
  bool DeviceDescriptor(std::array<uint8_t, kUsbDeviceDescriptorSize>& out, uint32_t* error);
  // wLength is clamped to `size` here, so the device never writes past the buffer.
  bool ControlIn(const UsbSetupPacket& setup, uint8_t* buffer, size_t size, size_t* transferred, uint32_t* error);
  // String descriptor `index` (language 0x0409) as the raw descriptor.
  bool GetStringDescriptor(uint8_t index, uint8_t* buffer, size_t size, size_t* transferred, uint32_t* error);

  // Detaches a bound kernel driver (reattached on close), then claims the interface.
  bool ClaimInterface(int number, uint32_t* error);
  // The endpoints of the claimed interface's setting `altSetting`, in descriptor order.
  std::vector<UsbPipeInfo> Pipes(int interfaceNumber, uint8_t altSetting);
  // One transfer from IN endpoint `endpoint` (interrupt or bulk), waiting up
  // to `timeoutMs`; Cancel ends the wait.
  IoResult ReadEndpoint(uint8_t endpoint, bool interrupt, uint8_t* buffer, size_t size, uint32_t timeoutMs);
  void Cancel();

 private:
  UsbHandle(libusb_context* context, libusb_device_handle* handle, int fd)
      : m_Context(context), m_Handle(handle), m_Fd(fd) {}
  libusb_context* m_Context;
  libusb_device_handle* m_Handle;
  int m_Fd;
  int m_Claimed = -1;
  bool m_Reattach = false;
  std::mutex m_ReadLock;       // one read in flight
  std::mutex m_TransferLock;   // guards m_Transfer for Cancel
  libusb_transfer* m_Transfer = nullptr;
};

}  // namespace platform::linuxdev
