#pragma once
// The payload of a raw USB string descriptor (bLength, bDescriptorType 3,
// UTF-16LE text), checked against what actually arrived.

#include <cstddef>
#include <cstdint>

namespace platform::linuxdev {

struct DescriptorPayload {
  const uint8_t* data = nullptr;
  size_t size = 0;  // even: a dangling odd byte is not part of the text
};

// False when fewer than 2 bytes arrived or the type is not 3. bLength is
// trusted only as far as the bytes that arrived; a bLength below 2 gives an
// empty payload.
bool StringDescriptorPayload(const uint8_t* raw, size_t received, DescriptorPayload& out);

}  // namespace platform::linuxdev
