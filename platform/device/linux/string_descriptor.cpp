/*
 * Strips the two-byte header from a string descriptor and returns a view into the caller's buffer,
 * which must outlive it.
 */
#include "platform/device/linux/string_descriptor.h"

#include <algorithm>

#include "platform/device/usb_device.h"

namespace platform::linuxdev {

bool StringDescriptorPayload(const uint8_t* raw, size_t received, DescriptorPayload& out) {
  out = {};
  if (!raw || received < 2 || raw[1] != kUsbDescriptorTypeString) return false;
  const size_t length = std::min<size_t>(raw[0], received);
  if (length <= 2) return true;
  out.data = raw + 2;
  // Clearing the lowest bit keeps whole UTF-16 units: length 7 leaves 4 bytes.
  out.size = (length - 2) & ~static_cast<size_t>(1);
  return true;
}

}  // namespace platform::linuxdev
