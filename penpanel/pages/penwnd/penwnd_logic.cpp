/*
 * Computes the numbers and text that the overlay and the pen data window display, without touching
 * a widget or keeping state. Values read from JSON get defaults or limits here, and the graph
 * functions share their pixel layout with the drawing code: 3 pixels per sample, a plot from
 * height - 5 up to 15. A change to that layout has to be made on both sides.
 */
#include "penpanel/pages/penwnd/penwnd_logic.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/json_file.h"

#include <algorithm>
#include <cmath>

namespace penpanel {

namespace fj = foundation::json;

int ClampPreciseLevel(int level) { return std::clamp(level, 1, 5); }

float PreciseAreaScale(int level) {
  // Held as a 32-bit float: the nearest float to 0.8, 0.65, 0.5, 0.35, 0.2.
  return static_cast<float>(0.8 - 0.15 * (ClampPreciseLevel(level) - 1));
}

// Places the area so that the cursor has the same relative position in it as on the screen. At
// level 3 on 1920x1080 with the cursor at (960, 540), the area is 960x540 at (480, 270), and its
// fractions run from 0.25 to 0.75. An empty screen gives an all-zero area.
PreciseArea ComputePreciseArea(int level, const QRect& screen, const QPoint& cursor) {
  PreciseArea a;
  const int W = screen.width();
  const int H = screen.height();
  if (W <= 0 || H <= 0) return a;
  const double m = PreciseAreaScale(level);
  // The product is truncated, and the scale's float rounding shows: 0.65 is held slightly low, so
  // level 2 on a width of 1920 gives 1247.
  a.width = static_cast<int>(W * m);
  a.height = static_cast<int>(H * m);
  const double dx = cursor.x() - screen.left();
  const double dy = cursor.y() - screen.top();
  a.left = static_cast<int>(dx - dx / W * a.width);
  a.top = static_cast<int>(dy - dy / H * a.height);
  // Derived from the truncated pixels, so the fractions describe the same area that is drawn.
  a.fLeft = static_cast<float>(double(a.left) / W);
  a.fRight = static_cast<float>(double(a.left + a.width) / W);
  a.fTop = static_cast<float>(double(a.top) / H);
  a.fBottom = static_cast<float>(double(a.top + a.height) / H);
  return a;
}

QSize PenDataWndSize(const Json::Value& ini) {
  const Json::Value& size = fj::Member(ini, "PrimaryPenDataWndSize");
  const Json::Value& w = fj::Member(size, "W");
  const Json::Value& h = fj::Member(size, "H");
  // One missing or non-integral value discards both, so a configured width is not paired with a
  // default height.
  if (!fj::IsIntegral(w) || !fj::IsIntegral(h)) return {kPenDataDefaultW, kPenDataDefaultH};
  // Kept within a sane screen size as well.
  const int64_t width = std::clamp<int64_t>(fj::AsInt64(w), 200, 16384);
  // Limited while still 64-bit, before the narrowing to int. A configured 100x200 becomes 200x350.
  const int64_t height = std::clamp<int64_t>(fj::AsInt64(h), 350, 16384);
  return {static_cast<int>(width), static_cast<int>(height)};
}

QSize ReadPenDataWndSize(const QString& iniPath) {
  QString path = iniPath;
  Json::Value ini;
  if (!ReadJsonFile(path, ini, kJsonUtf8)) return {kPenDataDefaultW, kPenDataDefaultH};
  return PenDataWndSize(ini);
}

QString PenDataText(const Json::Value& sample) {
  const int64_t p = fj::GetInt64(sample, "P");
  QString text = QStringLiteral("角度X=%1\n角度Y=%2\nX坐标=%3\nY坐标=%4\n压力=%5\n笔ID=%6\n")
                     .arg(fj::GetInt64(sample, "AngleX"))
                     .arg(fj::GetInt64(sample, "AngleY"))
                     .arg(fj::GetInt64(sample, "X"))
                     .arg(fj::GetInt64(sample, "Y"))
                     .arg(p)
                     .arg(fj::GetInt64(sample, "PenID"));
  // Contact is inferred from the raw pressure: below 1 the text says hovering, otherwise touching.
  text += p < 1 ? QStringLiteral("状态:悬空") : QStringLiteral("状态:接触");
  return text;
}

// A pressure of 2048 with a maximum of 8192 gives 0.25.
float PressureFraction(const Json::Value& sample) {
  const int64_t maxP = fj::GetInt64(sample, "MaxP");
  const int64_t p = fj::GetInt64(sample, "P");
  if (maxP <= 0) return 0;
  return static_cast<float>(double(p) / double(maxP));
}

int PressureBarValue(float fraction, int barMax) {
  const double v = double(fraction) * barMax;
  // Tested before the cast, since converting NaN or infinity to int is undefined. A fraction of
  // 0.5 with a maximum of 300 gives 150.
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp<double>(v, 0, barMax));
}

// The result is at least 1, so AddSample can convert it to size_t even for a very narrow pixmap.
int GraphCapacity(int pixmapWidth) { return pixmapWidth < 0 ? 310 : std::max((pixmapWidth - 50) / 3, 1); }

// Spreads the remainder of the division over the lowest steps, so the tenth line lands exactly on
// the axis top. For a height of 335 the span is 315: five steps of 32 and five of 31 lead from y =
// 330 to 15.
std::vector<int> GraphGridYs(int height) {
  std::vector<int> ys;
  const int c = height - 20;
  const int step = c / 10;
  int rest = c % 10;
  int y = height - 5;
  for (int i = 1; i <= 10; ++i) {
    y -= step;
    if (rest > 0) {
      --y;
      --rest;
    }
    ys.push_back(y);
  }
  return ys;
}

}  // namespace penpanel
