#include "penpanel/widgets/geometry.h"

#include <QImage>
#include <QTransform>

#include <cmath>
#include <cstdlib>

namespace penpanel {
namespace {

float Rad(double deg) { return static_cast<float>(deg) * kPi / 180.0f; }

// Cuts [from, to] into n parts sharing their borders; the first rest parts
// are one longer.
std::vector<int> SplitSpan(int from, int to, int n) {
  if (n <= 0) n = 1;
  const int w = to - from;
  const int q = w / n, rest = w % n;
  std::vector<int> edges{from};
  for (int i = 0; i < n; ++i) edges.push_back(edges.back() + q + (i < rest ? 1 : 0));
  return edges;
}

}  // namespace

float SinDeg(int deg) { return std::sin(Rad(deg)); }
float CosDeg(int deg) { return std::cos(Rad(deg)); }
int AtanDeg(double x) { return static_cast<int>(std::atan(x) * 180.0 / kPi); }
int RoundToInt(double x) { return static_cast<int>(x + 0.5); }

int IntSqrt(int a) {
  if (a <= 0) return 0;
  int r = static_cast<int>(std::sqrt(static_cast<double>(a)));
  while (static_cast<long long>(r) * r < a) ++r;
  while (r > 0 && static_cast<long long>(r - 1) * (r - 1) >= a) --r;
  return r;
}

int IntDistance(int x1, int y1, int x2, int y2) {
  const int dx = x1 - x2, dy = y1 - y2;
  return IntSqrt(dx * dx + dy * dy);
}

int AngleOfPoints(int x1, int y1, int x2, int y2) {
  if (x1 == x2) return y1 > y2 ? 90 : 270;
  const int a = static_cast<int>(std::fabs(std::atan(double(y1 - y2) / double(x1 - x2))) * 180.0 / kPi);
  const bool left = x1 < x2, below = y1 > y2, above = y1 < y2;
  if (below) return left ? 180 - a : a;
  if (left) return 180 + a;
  if (above) return 360 - a;
  return 0;
}

float AngleBetween(QPoint o, QPoint p1, QPoint p2) {
  auto angle = [&](QPoint p) -> float {
    const int dx = p.x() - o.x(), dy = p.y() - o.y();
    if (dx == 0) return dy < 0 ? -90.0f : 90.0f;
    return static_cast<float>(std::atan(double(dy) / dx) * 180.0 / kPi);
  };
  return angle(p1) - angle(p2);
}

QPoint PointOnCircle(int cx, int cy, int r, int deg) {
  return {static_cast<int>(cx + r * std::cos(Rad(deg))), static_cast<int>(cy + r * std::sin(Rad(deg)))};
}

void TiltRotatePoint(int cx, int cy, QPoint& p, double angle, double xTilt, double yTilt) {
  int dx = p.x() - cx, dy = p.y() - cy;
  if (angle != 0) {
    const float c = std::cos(Rad(angle)), s = std::sin(Rad(angle));
    const int ndy = static_cast<int>(c * dy - s * dx);
    const int ndx = static_cast<int>(c * dx + s * dy);
    dx = ndx;
    dy = ndy;
    p = QPoint(cx + dx, cy + dy);
  }
  if (xTilt != 0) p.setX(static_cast<int>(cx + dx * std::cos(Rad(xTilt))));
  if (yTilt != 0) p.setY(static_cast<int>(cy + dy * std::cos(Rad(yTilt))));
}

void TransformPoints(int cx, int cy, const std::vector<QPoint>& in, double yTilt, double xTilt, double angle,
                     std::vector<QPoint>& out) {
  out.clear();
  for (QPoint p : in) {
    TiltRotatePoint(cx, cy, p, angle, xTilt, yTilt);
    out.push_back(p);
  }
}

void TiltRotatePointInt(int cx, int cy, QPoint& p, double yTilt, double xTilt, double angle) {
  double dx = p.x() - cx, dy = p.y() - cy;
  dy *= std::cos(yTilt * M_PI / 180.0);
  dx *= std::cos(xTilt * M_PI / 180.0);
  const double c = std::cos(angle * M_PI / 180.0), s = std::sin(angle * M_PI / 180.0);
  const double ndy = c * dy - s * dx, ndx = c * dx + s * dy;
  p = QPoint(cx + static_cast<int>(ndx + 0.5), cy + static_cast<int>(ndy + 0.5));
}

QImage* RotateImage(const QImage& image, int deg) {
  QTransform m;
  m.rotate(-(deg % 360));
  return new QImage(image.transformed(m, Qt::SmoothTransformation));
}

QPoint GetRectCenter(int l, int t, int r, int b) { return {(l + r) / 2, (t + b) / 2}; }
QRect MakeRectAround(int cx, int cy, int hw, int hh) { return QRect(QPoint(cx - hw, cy - hh), QPoint(cx + hw, cy + hh)); }
QRect MakeRectAroundExcl(int cx, int cy, int hw, int hh) {
  return QRect(QPoint(cx - hw, cy - hh), QPoint(cx + hw - 1, cy + hh - 1));
}

QRect MapRectByRatio(int ox, int oy, int x1, int y1, int x2, int y2, double rx, double ry) {
  auto m = [](int o, int v, double ratio) { return o + static_cast<int>(ratio * (v - o) + 0.5); };
  return QRect(QPoint(m(ox, x1, rx), m(oy, y1, ry)), QPoint(m(ox, x2, rx), m(oy, y2, ry)));
}

bool PtInRect(int l, int t, int r, int b, int x, int y) { return l <= x && x <= r - 1 && t <= y && y <= b - 1; }

bool PtNear(int x1, int y1, int x2, int y2, int tol) { return std::abs(x2 - x1) <= tol && std::abs(y2 - y1) <= tol; }

int HitTestRectBorder(int l, int t, int r, int b, int x, int y, int tol) {
  if (l < x && x < r && std::abs(y - t) < tol) return 1;
  if (l < x && x < r && std::abs(y - b) < tol) return 5;
  if (t < y && y < b && std::abs(x - l) < tol) return 7;
  if (t < y && y < b && std::abs(x - r) < tol) return 3;
  if (PtInRect(l, t, r, b, x, y)) return 8;
  return -1;
}

int HitTestRectHandle(int l, int t, int r, int b, int x, int y, int tol) {
  const QPoint c = GetRectCenter(l, t, r, b);
  const QPoint handles[8] = {{l, t}, {c.x(), t}, {r, t}, {r, c.y()}, {r, b}, {c.x(), b}, {l, b}, {l, c.y()}};
  for (int i : {0, 1, 5, 2, 3, 4, 6, 7})
    if (PtNear(handles[i].x(), handles[i].y(), x, y, tol)) return i;
  return PtInRect(l, t, r, b, x, y) ? 8 : -1;
}

std::vector<QRect> SplitRectColumns(int l, int t, int r, int b, int n) {
  const auto xs = SplitSpan(l, r, n);
  std::vector<QRect> out;
  for (size_t i = 0; i + 1 < xs.size(); ++i) out.push_back(QRect(QPoint(xs[i], t), QPoint(xs[i + 1], b)));
  return out;
}

std::vector<QRect> SplitRectRows(int l, int t, int r, int b, int n) {
  const auto ys = SplitSpan(t, b, n);
  std::vector<QRect> out;
  for (size_t i = 0; i + 1 < ys.size(); ++i) out.push_back(QRect(QPoint(l, ys[i]), QPoint(r, ys[i + 1])));
  return out;
}

}  // namespace penpanel
