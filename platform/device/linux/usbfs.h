#pragma once
// A USB device node (/dev/bus/usb/BBB/DDD) driven through usbfs: control
// transfers, a claimed interface and cancellable reads from an IN endpoint.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/device/device_errors.h"
#include "platform/device/usb_device.h"

namespace platform::linuxdev {

inline constexpr uint16_t kLangEnglishUs = 0x0409;
inline constexpr uint32_t kControlTimeoutMs = 1000;

// errno → our error values.
uint32_t DeviceErrorOf(int err);

class Usbfs {
 public:
  static std::unique_ptr<Usbfs> Open(const std::filesystem::path& node, uint32_t* error);
  ~Usbfs();
  Usbfs(const Usbfs&) = delete;
  Usbfs& operator=(const Usbfs&) = delete;

  // wLength is clamped to `size` here, so the device never writes past the buffer.
  bool ControlIn(const UsbSetupPacket& setup, uint8_t* buffer, size_t size, size_t* transferred, uint32_t* error);
  // String descriptor `index` (language 0x0409) as the raw descriptor.
  bool GetStringDescriptor(uint8_t index, uint8_t* buffer, size_t size, size_t* transferred, uint32_t* error);

  // Detaches a kernel driver when one is bound, then claims the interface.
  bool ClaimInterface(int number, uint32_t* error);
  // One transfer from IN endpoint `endpoint` (interrupt or bulk), waiting up
  // to `timeoutMs`; Cancel ends the wait.
  IoResult ReadEndpoint(uint8_t endpoint, bool interrupt, uint8_t* buffer, size_t size, uint32_t timeoutMs);
  void Cancel();

 private:
  Usbfs(int fd, int wakeFd) : m_Fd(fd), m_WakeFd(wakeFd) {}
  int m_Fd;
  int m_WakeFd;
  int m_Claimed = -1;
  std::mutex m_ReadLock;  // one URB in flight
};

}  // namespace platform::linuxdev
