#include "penhost/input/pen_geometry.h"

#include <algorithm>
#include <cmath>

namespace penhost::input {

namespace {

int32_t Counts(int32_t max, float f) {
  return static_cast<int32_t>(std::trunc(static_cast<double>(max) * f));
}

float FractionOf(int32_t v, int32_t lo, int32_t hi) {
  return hi > lo ? static_cast<float>(v - lo) / static_cast<float>(hi - lo) : 0.0f;
}

// -(-128) does not fit a signed byte.
int8_t Negate(int8_t v) { return static_cast<int8_t>(std::min(127, -int{v})); }

}  // namespace

ZAreaCounts TabletAreaCounts(int32_t maxX, int32_t maxY, const settings::ZArea& area) {
  return {Counts(maxX, area.left), Counts(maxY, area.top), Counts(maxX, area.right),
          Counts(maxY, area.bottom)};
}

ZFraction FractionInArea(int32_t& x, int32_t& y, const ZAreaCounts& area) {
  x = std::clamp(x, area.left, std::max(area.left, area.right));
  y = std::clamp(y, area.top, std::max(area.top, area.bottom));
  return {FractionOf(x, area.left, area.right), FractionOf(y, area.top, area.bottom)};
}

void RotateFraction(int angle, ZFraction& f, int8_t& tiltX, int8_t& tiltY) {
  const ZFraction in = f;
  const int8_t tx = tiltX, ty = tiltY;
  switch (angle) {
    case kRotate90:
      f = {1.0f - in.fy, in.fx};
      tiltX = ty;
      tiltY = Negate(tx);
      break;
    case kRotate180:
      f = {1.0f - in.fx, 1.0f - in.fy};
      tiltX = Negate(tx);
      tiltY = Negate(ty);
      break;
    case kRotate270:
      f = {in.fy, 1.0f - in.fx};
      tiltX = Negate(ty);
      tiltY = tx;
      break;
    default:
      break;
  }
}

int32_t CoordOnRect(int32_t lo, int32_t hi, float f, bool rounded) {
  const float extent = static_cast<float>(static_cast<int64_t>(hi) - lo);
  if (rounded) {
    const float product = extent * f;
    return static_cast<int32_t>(lo + static_cast<int64_t>(std::trunc(double{product} + 0.5)));
  }
  return static_cast<int32_t>(std::trunc(static_cast<float>(lo) + extent * f));
}

}  // namespace penhost::input
