#pragma once
// The pen's pressure curve: a cubic Bezier through P0..P3 in pressure units,
// evaluated as y for a given x, and the lookup table raw -> output pressure.
// Penhost maps the pen's pressure with it and Penpanel draws the same curve.

#include <cstdint>
#include <vector>

namespace foundation {

struct ZCurvePoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const ZCurvePoint&) const = default;
};

inline constexpr double kCurveTolerance = 1e-6;

// The t in (0, 1] at which the curve with these four x coordinates reaches
// `x`; 0 when there is none.
double SolveBezierT(double p0x, double p1x, double p2x, double p3x, double x);
double SolveBezierT(const std::vector<ZCurvePoint>& points, double x);
// The curve's y at x = `value` (value itself with fewer than four points).
float EvalPressureCurve(const std::vector<ZCurvePoint>& points, double value);

// Table of maximum + 1 entries through the three stored control points and the
// end point (maximum, maximum). Entries never fall as the raw pressure rises
// and stay within 0..maximum.
std::vector<uint32_t> BuildPressureTable(const std::vector<ZCurvePoint>& controlPoints,
                                         uint32_t maximum);

}  // namespace foundation
