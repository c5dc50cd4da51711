#pragma once
// The maker's vendor USB interface (the one the driver reaches with control
// transfers and a pipe read, where Windows would bind WinUSB).

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/device/device_errors.h"

namespace platform {

inline constexpr size_t kUsbDeviceDescriptorSize = 18;
inline constexpr uint8_t kUsbDescriptorTypeDevice = 1;
inline constexpr uint8_t kUsbDescriptorTypeString = 3;
inline constexpr uint8_t kUsbRequestGetDescriptor = 0x06;
inline constexpr uint8_t kUsbDirDeviceToHost = 0x80;

// A control transfer's setup packet, fields as on the wire.
struct UsbSetupPacket {
  uint8_t requestType = 0;
  uint8_t request = 0;
  uint16_t value = 0;
  uint16_t index = 0;
  uint16_t length = 0;
};

// The 8 setup bytes, little-endian, and back.
std::array<uint8_t, 8> EncodeSetupPacket(const UsbSetupPacket& setup);
UsbSetupPacket DecodeSetupPacket(const uint8_t bytes[8]);

enum class UsbPipeType : uint8_t { kControl = 0, kIsochronous = 1, kBulk = 2, kInterrupt = 3 };

struct UsbPipeInfo {
  UsbPipeType pipeType = UsbPipeType::kControl;
  uint8_t pipeId = 0;  // endpoint address, 0x81 for IN endpoint 1
  uint16_t maximumPacketSize = 0;
  uint8_t interval = 0;
};

// An open vendor interface. Thread-safe like IHidDevice: one thread may wait
// in ReadPipe while others make control transfers and another aborts.
class IUsbDevice {
 public:
  virtual ~IUsbDevice() = default;

  // The 18-byte device descriptor.
  virtual bool GetDeviceDescriptor(std::array<uint8_t, kUsbDeviceDescriptorSize>& out,
                                   uint32_t* error) = 0;

  // An IN control transfer. The setup's length field is clamped to `size`
  // (a device may not send more than the buffer holds); `*transferred` gets
  // the bytes that arrived.
  virtual bool ControlTransferIn(const UsbSetupPacket& setup, uint8_t* buffer, size_t size,
                                 size_t* transferred, uint32_t* error) = 0;

  // Pipe `pipeIndex` of alternate setting `altSetting` (the interface's
  // endpoints in descriptor order).
  virtual bool QueryPipe(uint8_t altSetting, uint8_t pipeIndex, UsbPipeInfo& info) = 0;

  // One packet from the IN pipe, waiting up to `timeoutMs`. At most `size`
  // bytes are kept (read with the pipe's packet size to take longer packets).
  virtual IoResult ReadPipe(uint8_t pipeId, uint8_t* buffer, size_t size, uint32_t timeoutMs) = 0;
  // Ends a ReadPipe that is waiting now (kCancelled).
  virtual void AbortPipe(uint8_t pipeId) = 0;
};

}  // namespace platform
