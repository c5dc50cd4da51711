#pragma once
// WintabSample, the pen pipeline's hand-over record for one sample, and the
// arithmetic that turns it into a packet in a context's output coordinates.

#include <array>
#include <cstdint>

#include "protocol/wintab_wire.h"

namespace penhost::wintab {

// The server speaks the wire contract's names.
using namespace protocol::wintab;

struct WintabSample {
  std::array<uint8_t, 28> input{};  // the mouse input sent for the same sample; copied only
  uint32_t pressure = 0;
  int32_t x = 0;
  int32_t y = 0;
  int8_t tiltX = 0;
  int8_t tiltY = 0;
  int32_t inExtX = 0;  // the sign tells the axis direction; 0 only before the first sample
  int32_t inExtY = 0;
  uint32_t time = 0;
  uint32_t cursor = 0;
};

inline constexpr uint32_t kPacketChangedAlways = 0x15D4;

// One output coordinate: `in` scaled from the input extent onto the output
// origin and extent, the axis reversed when the two extents' signs differ.
// An input extent of 0 has no scale: the output origin.
int32_t ScaleAxis(int32_t in, int32_t inExt, int32_t outOrg, int32_t outExt);
int32_t OrientationAltitude(int8_t tiltX, int8_t tiltY);
int32_t OrientationAzimuth(int8_t tiltX, int8_t tiltY);

// The packet for `sample` in context `ctx` (serial and buttons by the caller).
WintabPacket BuildPacket(const WintabSample& sample, const LOGCONTEXTW_wire& ctx, uint32_t hCtx);

}  // namespace penhost::wintab
