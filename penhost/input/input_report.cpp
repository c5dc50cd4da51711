#include "penhost/input/input_report.h"

namespace penhost::input {

using namespace protocol::report;

uint32_t ReadU32(const uint8_t* report, size_t at) {
  return static_cast<uint32_t>(report[at]) | static_cast<uint32_t>(report[at + 1]) << 8 |
         static_cast<uint32_t>(report[at + 2]) << 16 | static_cast<uint32_t>(report[at + 3]) << 24;
}

int ReadPenId(const uint8_t* report, size_t length) {
  return length >= kPenIdReportSize ? report[kPenId] : 0;
}

ZPenPacket ReadPenSample(const uint8_t* report, uint8_t kind) {
  ZPenPacket s;
  s.x = static_cast<int32_t>(report[kPenXLow] | report[kPenXLow + 1] << 8 | report[kPenXHigh] << 16);
  s.y = static_cast<int32_t>(report[kPenYLow] | report[kPenYLow + 1] << 8 | report[kPenYHigh] << 16);
  if (HasPressure(kind))
    s.pressure = static_cast<uint32_t>(report[kPenPressure] | report[kPenPressure + 1] << 8);
  s.tiltX = static_cast<int8_t>(report[kPenTiltX]);
  s.tiltY = static_cast<int8_t>(report[kPenTiltY]);
  return s;
}

}  // namespace penhost::input
