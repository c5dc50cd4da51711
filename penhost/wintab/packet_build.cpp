/*
 * Turns a pen sample into a packet: position is scaled in float onto the context's output area,
 * and tilt becomes azimuth and altitude in tenths of a degree. Both routes end in the same
 * clamping truncation.
 */
#include "penhost/wintab/packet_build.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace penhost::wintab {
namespace {

constexpr double kOrientationPi = 3.14159;  // the packet's constant, not the full pi

// Truncation toward zero that stays defined for values out of range.
int32_t TruncToInt32(double v) {
  // NaN and out-of-range values are caught first because casting them to an integer is undefined
  // in C++.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace

int32_t ScaleAxis(int32_t in, int32_t inExt, int32_t outOrg, int32_t outExt) {
  if (inExt == 0) return outOrg;
  const float absIn = std::fabs(static_cast<float>(inExt));
  const float scale = std::fabs(static_cast<float>(outExt)) / absIn;
  const bool sameDirection = (inExt > 0) == (outExt > 0);
  // With in 100, inExt -1000, outOrg 0 and outExt 500, pos is 900 and the result 450.
  const float pos = sameDirection ? static_cast<float>(in) : absIn - static_cast<float>(in);
  const float sum = pos * scale + static_cast<float>(outOrg);
  return TruncToInt32(sum);
}

int32_t OrientationAltitude(int8_t tiltX, int8_t tiltY) {
  const double tx = tiltX;
  const double ty = tiltY;
  // Tilts 30 and 40 give a length of 50, hence 400; an upright pen gives 900.
  return TruncToInt32((90.0 - std::sqrt(tx * tx + ty * ty)) * 10.0);
}

int32_t OrientationAzimuth(int8_t tiltX, int8_t tiltY) {
  // Negated as floating point: atan2(-0.0, -0.0) is -pi, which makes an
  // upright pen read 0.
  const double y = -static_cast<double>(tiltX);
  const double x = -static_cast<double>(tiltY);
  // Upright gives about -0.0015, which truncates to 0; tiltX 10 with tiltY 0 gives 899.999, hence
  // 899.
  return TruncToInt32(std::atan2(y, x) * 1800.0 / kOrientationPi + 1800.0);
}

WintabPacket BuildPacket(const WintabSample& s, const LOGCONTEXTW_wire& ctx, uint32_t hCtx) {
  WintabPacket p{};
  p.pkContext = hCtx;
  p.pkTime = s.time;
  p.pkChanged = kPacketChangedAlways;
  p.pkCursor = s.cursor;
  p.pkX = ScaleAxis(s.x, s.inExtX, ctx.lcOutOrgX, ctx.lcOutExtX);
  p.pkY = ScaleAxis(s.y, s.inExtY, ctx.lcOutOrgY, ctx.lcOutExtY);
  p.pkNormalPressure = s.pressure;
  p.pkTangentPressure = s.pressure;
  p.orAzimuth = OrientationAzimuth(s.tiltX, s.tiltY);
  p.orAltitude = OrientationAltitude(s.tiltX, s.tiltY);
  return p;
}

}  // namespace penhost::wintab
