#pragma once
// Where a tablet position lands on the mapped screen area: the used tablet
// area in counts, the position as fractions of it, the mapping rotation, and
// a fraction's coordinate on a screen rectangle. Pure functions for the pen
// pipeline and the output back-ends; none of them divides by a zero size.

#include <cstdint>

#include "penhost/input/screen_units.h"

namespace penhost::input {

// The used tablet area in tablet counts: L = trunc(MaxX × left) ...
struct ZAreaCounts {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct ZFraction {
  float fx = 0.0f;  // 0..1, to the right
  float fy = 0.0f;  // 0..1, downward
};

inline constexpr int kRotate90 = 90;
inline constexpr int kRotate180 = 180;
inline constexpr int kRotate270 = 270;

ZAreaCounts TabletAreaCounts(int32_t maxX, int32_t maxY, const settings::ZArea& area);
// Clamps the position into the area first (so x, y come back clamped); an
// axis without extent gives fraction 0.
ZFraction FractionInArea(int32_t& x, int32_t& y, const ZAreaCounts& area);
// Turns the fractions and the tilt for a rotation of 90, 180 or 270 degrees;
// any other angle changes nothing.
void RotateFraction(int angle, ZFraction& f, int8_t& tiltX, int8_t& tiltY);
// The coordinate of `f` between `lo` and `hi`: rounded, lo + trunc((hi − lo)·f + 0.5);
// otherwise trunc(lo + (hi − lo)·f) in single precision.
int32_t CoordOnRect(int32_t lo, int32_t hi, float f, bool rounded);

}  // namespace penhost::input
