#include "platform/device/usb_device.h"

namespace platform {

std::array<uint8_t, 8> EncodeSetupPacket(const UsbSetupPacket& s) {
  return {s.requestType,
          s.request,
          static_cast<uint8_t>(s.value & 0xFF),
          static_cast<uint8_t>(s.value >> 8),
          static_cast<uint8_t>(s.index & 0xFF),
          static_cast<uint8_t>(s.index >> 8),
          static_cast<uint8_t>(s.length & 0xFF),
          static_cast<uint8_t>(s.length >> 8)};
}

UsbSetupPacket DecodeSetupPacket(const uint8_t b[8]) {
  UsbSetupPacket s;
  s.requestType = b[0];
  s.request = b[1];
  s.value = static_cast<uint16_t>(b[2] | (b[3] << 8));
  s.index = static_cast<uint16_t>(b[4] | (b[5] << 8));
  s.length = static_cast<uint16_t>(b[6] | (b[7] << 8));
  return s;
}

}  // namespace platform
