/*
 * Picks one mapping per application class and returns the point with y turned up. The helpers
 * share no state and do not clamp, so a result may lie outside 0..65535. NeedsPrimaryMonitorAbs
 * uses the same Scaled test as the mapping itself, so a caller can learn beforehand whether
 * primaryMonitorAbs has to be filled in.
 */
#include "penhost/output/wintab_coords.h"

#include <cmath>

namespace penhost::output {
namespace {

constexpr float kScaleEpsilon = 0.01f;
constexpr double kDpiEpsilon = 1e-6;
constexpr double kAbsSpan = 65536.0;
constexpr double kSmoothDrawOffsetX = 480.0;
constexpr double kSmoothDrawOffsetY = 270.0;

ZWintabPoint Plain(const ZWintabMapInput& in) { return {in.ax, kAbsMax - in.ay}; }

// SAI: shifted by the primary monitor's place on a desktop reaching left of or above it.
ZWintabPoint Sai(const ZWintabMapInput& in) {
  const input::ZRect& d = in.monitorDesktop;
  const input::ZRect& pm = in.primaryMonitorRect;
  ZWintabPoint w = Plain(in);
  // Only a desktop starting left of 0 shifts x; the second test keeps the width below from being
  // zero or negative.
  if (d.left < 0 && d.right > d.left) {
    w.x = static_cast<int32_t>(in.ax + double(pm.left - d.left) / (d.right - d.left) * kAbsSpan);
  }
  if (d.top < 0 && d.bottom > d.top) {
    w.y = kAbsMax - static_cast<int32_t>(in.ay - double(pm.top - d.top) / (d.bottom - d.top) * kAbsSpan);
  }
  return w;
}

// scalePrimary must not be 0.
float DisplayScale(const ZWintabMapInput& in) { return in.scaleMapped / in.scalePrimary; }

bool Scaled(const ZWintabMapInput& in) {
  // Only enlargement counts as scaled: 2.0 does, 0.5 does not. Photoshop at exactly 1 also takes
  // this path, which leaves the point as it is.
  const float f = DisplayScale(in);
  return (f - 1 > kScaleEpsilon) || (in.appClass == kClassPs && f == 1.0f);
}

// SAI2 and Photoshop: scaled by the mapped display against the primary one.
ZWintabPoint Sai2OrPs(const ZWintabMapInput& in) {
  const float f = DisplayScale(in);
  const double L = in.rectB.left, T = in.rectB.top;
  double x, y;
  if (Scaled(in)) {
    x = (in.ax - L) * f + L;
    y = (in.ay - T) * f + T;
  } else {
    // When the rectangle is not needed, neither origin is negative and the formulas below never
    // read the empty q.
    const input::ZRect q = NeedsPrimaryMonitorAbs(in) ? in.primaryMonitorAbs : input::ZRect{};
    // Each axis chooses by its own origin: a negative one scales about the mapped rectangle's edge
    // and corrects by the distance between the two absolute rectangles, otherwise the coordinate
    // is just multiplied.
    x = in.sysOrgX < 0 ? (in.ax - L) * f + L - double(in.absMouseRect.left - q.left) * (1 - f) : double(in.ax) * f;
    y = in.sysOrgY < 0 ? (in.ay - T) * f + T - double(in.absMouseRect.top - q.top) * (1 - f) : double(in.ay) * f;
  }
  return {static_cast<int32_t>(x), kAbsMax - static_cast<int32_t>(y)};
}

// SmoothDraw 3: divided by the primary monitor's DPI scale, with a fixed offset.
ZWintabPoint SmoothDraw3(const ZWintabMapInput& in) {
  const input::ZRect& d = in.monitorDesktop;
  const double sc = in.primaryDpi;
  // A scale of 1 or less, or an empty desktop, falls back to the plain mapping, which also keeps
  // the divisions below away from zero.
  if (sc - 1 < kDpiEpsilon || d.right <= d.left || d.bottom <= d.top) return Plain(in);
  const double L = in.rectB.left, T = in.rectB.top;
  const double ox = std::trunc(65535.0 / (d.right - d.left) * kSmoothDrawOffsetX);
  const double oy = std::trunc(65535.0 / (d.bottom - d.top) * kSmoothDrawOffsetY);
  return {static_cast<int32_t>(std::trunc(ox + (in.ax - L) / sc + L)),
          kAbsMax - static_cast<int32_t>(std::trunc(oy + (in.ay - T) / sc + T))};
}

}  // namespace

bool NeedsPrimaryMonitorAbs(const ZWintabMapInput& in) {
  return (in.appClass == kClassSai2 || in.appClass == kClassPs) && !Scaled(in) &&
         (in.sysOrgX < 0 || in.sysOrgY < 0);
}

ZWintabPoint MapWintabPoint(const ZWintabMapInput& in) {
  switch (in.appClass) {
    case kClassSai: return Sai(in);
    case kClassSai2:
    case kClassPs: return Sai2OrPs(in);
    case kClassSmoothDraw3: return SmoothDraw3(in);
    default: return Plain(in);
  }
}

}  // namespace penhost::output
