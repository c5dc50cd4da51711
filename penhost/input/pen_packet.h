#pragma once
// ZPenPacket: one pen sample as decoded from a pen report. Built on the read
// worker's stack for each report and handed by reference to the pen pipeline,
// which changes it in place and keeps no reference.

#include <cstdint>

namespace penhost::input {

struct ZPenPacket {
  uint32_t pressure = 0;  // the report's 16-bit value; 0 in kinds without pressure
  int32_t x = 0;          // 24-bit tablet coordinates
  int32_t y = 0;
  int8_t tiltX = 0;
  int8_t tiltY = 0;
  uint32_t tick = 0;  // tick count in milliseconds when the report was decoded
};

}  // namespace penhost::input
