#include "foundation/pressure_curve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace foundation {

namespace {

constexpr int kBisectionSteps = 60;

bool InRange(double t) { return std::isfinite(t) && t > 0.0 && t <= 1.0; }

struct XCoords {
  double p0, p1, p2, p3;
};

double CurveX(const XCoords& p, double t) {
  double u = 1.0 - t;
  return u * u * u * p.p0 + 3 * u * u * t * p.p1 + 3 * u * t * t * p.p2 + t * t * t * p.p3;
}

// The cubic f t^3 + e t^2 + d t + g = 0 by its discriminant; the first root
// listed that lies in (0, 1], or NaN.
double CubicRoot(double f, double e, double d, double g) {
  const double A = e * e - 3 * f * d;
  const double B = e * d - 9 * f * g;
  const double C = d * d - 3 * e * g;
  const double D = B * B - 4 * A * C;
  double roots[3] = {NAN, NAN, NAN};
  if (std::fabs(A) < kCurveTolerance && std::fabs(B) < kCurveTolerance) {
    roots[0] = -e / (3 * f);
  } else if (std::fabs(D) < kCurveTolerance) {
    roots[0] = B / A - e / f;
    roots[1] = -B / (2 * A);
  } else if (D > kCurveTolerance) {
    double y1 = A * e + 3 * f * (-B + std::sqrt(D)) / 2;
    double y2 = A * e + 3 * f * (-B - std::sqrt(D)) / 2;
    roots[0] = (-e - std::cbrt(y1) - std::cbrt(y2)) / (3 * f);
  } else {
    double T = (2 * A * e - 3 * f * B) / (2 * A * std::sqrt(A));
    double theta = std::acos(std::clamp(T, -1.0, 1.0));
    double sa = std::sqrt(A), c3 = std::cos(theta / 3), s3 = std::sin(theta / 3);
    roots[0] = (-e - 2 * sa * c3) / (3 * f);
    roots[1] = (-e + sa * (c3 + std::numbers::sqrt3 * s3)) / (3 * f);
    roots[2] = (-e + sa * (c3 - std::numbers::sqrt3 * s3)) / (3 * f);
  }
  for (double t : roots)
    if (InRange(t)) return t;
  return NAN;
}

// Lower-degree cases: when the inner points lie a third of the span apart the
// cubic term vanishes, and dividing by it would lose the whole curve.
double LowerRoot(double e, double d, double g) {
  if (std::fabs(e) >= kCurveTolerance) {
    double disc = d * d - 4 * e * g;
    if (disc < 0) return NAN;
    double r1 = (-d - std::sqrt(disc)) / (2 * e), r2 = (-d + std::sqrt(disc)) / (2 * e);
    if (InRange(r1) && (!InRange(r2) || r1 <= r2)) return r1;
    return InRange(r2) ? r2 : NAN;
  }
  if (std::fabs(d) >= kCurveTolerance) {
    double t = -g / d;
    return InRange(t) ? t : NAN;
  }
  return NAN;
}

// Any curve whose x runs from below to above `x` crosses it somewhere.
double Bisect(const XCoords& p, double x) {
  double lo = 0.0, hi = 1.0;
  bool rising = CurveX(p, 1.0) >= CurveX(p, 0.0);
  for (int i = 0; i < kBisectionSteps; ++i) {
    double mid = (lo + hi) / 2;
    if ((CurveX(p, mid) < x) == rising)
      lo = mid;
    else
      hi = mid;
  }
  return hi;
}

}  // namespace

double SolveBezierT(double p0x, double p1x, double p2x, double p3x, double x) {
  const XCoords p{p0x, p1x, p2x, p3x};
  const double d = 3.0 * (p1x - p0x);
  const double e = 3.0 * (p2x - p1x) - d;
  const double f = p3x - p0x - d - e;
  const double g = p0x - x;
  double t = std::fabs(f) >= kCurveTolerance ? CubicRoot(f, e, d, g) : LowerRoot(e, d, g);
  if (InRange(t)) return t;
  double lo = std::min(CurveX(p, 0.0), CurveX(p, 1.0)), hi = std::max(CurveX(p, 0.0), CurveX(p, 1.0));
  if (x < lo || x > hi) return 0.0;
  return Bisect(p, x);
}

double SolveBezierT(const std::vector<ZCurvePoint>& p, double x) {
  if (p.size() < 4) return 0.0;
  return SolveBezierT(p[0].x, p[1].x, p[2].x, p[3].x, x);
}

float EvalPressureCurve(const std::vector<ZCurvePoint>& p, double v) {
  if (p.size() < 4) return static_cast<float>(v);
  if (v == 0 || v < p[0].x) return 0.0f;
  if (v >= p[3].x) return static_cast<float>(p[3].y);
  double t = SolveBezierT(p, v);
  float c = 3.0f * static_cast<float>(p[1].y - p[0].y);
  float b = 3.0f * static_cast<float>(p[2].y - p[1].y) - c;
  double a = static_cast<double>(p[3].y) - p[0].y - c - b;
  return static_cast<float>(((a * t + b) * t + c) * t + p[0].y);
}

std::vector<uint32_t> BuildPressureTable(const std::vector<ZCurvePoint>& controlPoints,
                                         uint32_t maximum) {
  std::vector<ZCurvePoint> points(controlPoints.begin(),
                                  controlPoints.begin() + std::min<size_t>(controlPoints.size(), 3));
  points.resize(3);
  points[0].y = 0;  // the curve starts from no pressure
  const auto top = static_cast<int32_t>(std::min<uint32_t>(maximum, INT32_MAX));
  points.push_back({top, top});
  std::vector<uint32_t> table(static_cast<size_t>(maximum) + 1, 0);
  for (size_t i = 1; i < table.size(); ++i) {
    double y = EvalPressureCurve(points, static_cast<double>(i));
    y = std::isfinite(y) ? std::clamp(y, 0.0, static_cast<double>(maximum)) : 0.0;
    table[i] = std::max(static_cast<uint32_t>(y), table[i - 1]);
  }
  return table;
}

}  // namespace foundation
