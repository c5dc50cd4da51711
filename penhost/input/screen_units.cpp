#include "penhost/input/screen_units.h"

#include <algorithm>
#include <cmath>

namespace penhost::input {

namespace {

int32_t AbsUnit(int32_t v, int32_t lo, int32_t hi) {
  return static_cast<int32_t>((static_cast<int64_t>(v) - lo) * kAbsUnitMax /
                              (static_cast<int64_t>(hi) - lo));
}

int32_t Fraction(int32_t lo, int32_t hi, float f) {
  const float extent = static_cast<float>(static_cast<int64_t>(hi) - lo);
  return static_cast<int32_t>(lo + static_cast<int64_t>(std::trunc(extent * f)));
}

float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

bool IsEmptyRect(const ZRect& r) { return r.right <= r.left || r.bottom <= r.top; }

bool HasNoSize(const ZRect& r) { return IsEmptyRect(r); }

ZRect ToAbsUnits(const ZRect& pixels, const ZRect& desktop) {
  if (HasNoSize(desktop)) return {};
  return {AbsUnit(pixels.left, desktop.left, desktop.right),
          AbsUnit(pixels.top, desktop.top, desktop.bottom),
          AbsUnit(pixels.right, desktop.left, desktop.right),
          AbsUnit(pixels.bottom, desktop.top, desktop.bottom)};
}

ZRect ApplyAreaFractions(const ZRect& r, const settings::ZArea& f) {
  return {Fraction(r.left, r.right, f.left), Fraction(r.top, r.bottom, f.top),
          Fraction(r.left, r.right, f.right), Fraction(r.top, r.bottom, f.bottom)};
}

settings::ZArea ValidAreaFractions(const settings::ZArea& f, bool* wasBad) {
  settings::ZArea v{Clamp01(f.left), Clamp01(f.top), Clamp01(f.right), Clamp01(f.bottom)};
  const bool bad = !(v.left < v.right) || !(v.top < v.bottom);
  if (wasBad) *wasBad = bad;
  return bad ? settings::ZArea{} : v;
}

ZCalibration MakeCalibration(const std::vector<int32_t>& params, std::string_view rdCode) {
  ZCalibration cal;
  const bool penDisplay = !rdCode.empty() && (rdCode[0] == kCalibratedRdPrefixUpper ||
                                              rdCode[0] == kCalibratedRdPrefixLower);
  if (!penDisplay || params.size() != kCalibrationSize || params[kCalibrationSize - 1] == 0)
    return cal;
  std::copy(params.begin(), params.end(), cal.param.begin());
  cal.enabled = true;
  return cal;
}

void ApplyCalibration(const ZCalibration& cal, int32_t maxX, int32_t maxY, int32_t& x, int32_t& y) {
  if (!cal.enabled) return;
  const auto& [a, b, c, d, e, f, g] = cal.param;
  const int64_t half = g / 2;
  const int64_t x0 = x, y0 = y;
  const int64_t nx = (int64_t{a} * x0 + int64_t{b} * y0 + half + c) / g;
  const int64_t ny = (int64_t{d} * x0 + int64_t{e} * y0 + half + f) / g;
  if (x0 != 0 && x0 != maxX) x = static_cast<int32_t>(nx);
  if (y0 != 0 && y0 != maxY) y = static_cast<int32_t>(ny);
}

}  // namespace penhost::input
