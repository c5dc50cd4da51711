/*
 * Computes the geometry behind mapping a tablet area to screens: fractions of the tablet, pixel
 * rectangles, mouse edits of them, and calibration points. Areas are stored as fractions in the
 * unturned tablet's frame; StoredToDisplayed turns them for showing and FractionRect makes pixels
 * of them. The way back is FractionsOf, then WriteDisplayedEdge, which undoes the turn. The drag
 * helpers each apply one rule and can be chained, as FitRectToRatio does with MoveWithin and
 * CutToLimits. Nothing is kept between calls, and apart from the local helpers only
 * WriteDisplayedEdge changes its argument.
 */
#include "penpanel/pages/mapping/mapping_math.h"

#include "penpanel/base/display_info.h"
#include "penpanel/driverlink/key_name_table.h"
#include "penpanel/widgets/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace penpanel {
namespace {

constexpr unsigned kVkBack = 8;
constexpr unsigned kVkDecimal = 110;
constexpr unsigned kVkPeriod = 190;
// One unit in the last place below 7.2 and 6.2.
constexpr double kRowDivisor = 7.199999999999999;
// CalibrationTargets truncates its results, so even the last digit of these two can decide a
// pixel.
constexpr double kRowFactor = 6.199999999999999;

// Rounds towards zero, so -2.7 becomes -2: offsets on either side of an origin shrink towards it.
int Trunc(double v) { return static_cast<int>(v); }

// A span of `length` centred on `centre`, shifted back inside [lo, hi] on the
// side it crosses.
void CentreSpanWithin(int& first, int& last, int length, int centre, int lo, int hi) {
  // Both ends are inclusive. With length 10, centre 3 and limits 0..99 the span starts as -2..7
  // and is shifted to 0..9. Only one side is corrected, so the length must fit between the limits.
  first = centre - length / 2;
  last = first + length - 1;
  if (last > hi) {
    first -= last - hi;
    last = hi;
  } else if (first < lo) {
    last += lo - first;
    first = lo;
  }
}

// The index is not checked and must be 0..3. Its order is shared with values and kField in
// WriteDisplayedEdge.
float& StoredField(ScreenMapCfg& rec, int index) {
  float* fields[] = {&rec.Left, &rec.Top, &rec.Right, &rec.Bottom};
  return *fields[index];
}

}  // namespace

AreaFractions StoredTabletArea(const ScreenMapCfg& rec) { return {rec.Left, rec.Top, rec.Right, rec.Bottom}; }

// Turning swaps axes and flips one of them: at 90 the stored left half {0, 0, 0.5, 1} is shown as
// the top half {0, 0, 1, 0.5}. Angles other than 90, 180 and 270 count as unturned.
AreaFractions StoredToDisplayed(const AreaFractions& s, int angle) {
  switch (angle) {
    case 90: return {1 - s.bottom, s.left, 1 - s.top, s.right};
    case 180: return {1 - s.right, 1 - s.bottom, 1 - s.left, 1 - s.top};
    case 270: return {s.top, 1 - s.right, s.bottom, 1 - s.left};
    default: return s;
  }
}

// Exact inverse of StoredToDisplayed apart from float rounding; a change to one switch needs the
// matching change in the other.
AreaFractions DisplayedToStored(const AreaFractions& d, int angle) {
  switch (angle) {
    case 90: return {d.top, 1 - d.right, d.bottom, 1 - d.left};
    case 180: return {1 - d.right, 1 - d.bottom, 1 - d.left, 1 - d.top};
    case 270: return {1 - d.bottom, d.left, 1 - d.top, d.right};
    default: return d;
  }
}

void WriteDisplayedEdge(ScreenMapCfg& rec, int part, const AreaFractions& shown) {
  const AreaFractions s = DisplayedToStored(shown, rec.RotateAngle);
  const float values[] = {s.left, s.top, s.right, s.bottom};
  // Moving the whole area changes all four edges, so each field is written.
  if (part == kPartInside) {
    for (int i = 0; i < 4; ++i) StoredField(rec, i) = values[i];
    return;
  }
  // Which stored field (left, top, right, bottom = 0..3) each displayed edge
  // feeds, per quarter turn.
  static const int kField[4][4] = {
      // top, right, bottom, left
      {1, 2, 3, 0},  // 0
      {0, 1, 2, 3},  // 90
      {3, 0, 1, 2},  // 180
      {2, 3, 0, 1},  // 270
  };
  int edge = -1;
  switch (part) {
    case kPartTop: edge = 0; break;
    case kPartRight: edge = 1; break;
    case kPartBottom: edge = 2; break;
    case kPartLeft: edge = 3; break;
    default: return;
  }
  // Any other angle uses row 0, in step with the default case of DisplayedToStored.
  const int turn = rec.RotateAngle == 90 ? 1 : rec.RotateAngle == 180 ? 2 : rec.RotateAngle == 270 ? 3 : 0;
  const int field = kField[turn][edge];
  // Only the dragged edge is written. The other three keep their stored values exactly, as 1 - (1
  // - x) in float need not give x back.
  StoredField(rec, field) = values[field];
}

// Works out the text an edit would hold after a key press, without touching the edit. A default
// result means the key is refused; {true, text} means it is accepted. With the cursor at the end
// of "0.5", the key 2 gives "0.52", while 5 after "1." is refused because 1.5 exceeds 1.
AreaKeyResult PredictAreaEditKey(const QString& text, int cursor, int selStart, int selLength, unsigned vk) {
  const bool digit = IsDigitKey(vk);
  if (vk != kVkBack && vk != kVkDecimal && vk != kVkPeriod && !digit) return {};
  QString out = text;
  selStart = std::clamp(selStart, 0, static_cast<int>(text.size()));
  // Relies on selStart being clamped already, so that start plus length stays within the text.
  selLength = std::clamp(selLength, 0, static_cast<int>(text.size()) - selStart);
  cursor = std::clamp(cursor, 0, static_cast<int>(text.size()));
  if (vk == kVkBack) {
    if (selLength > 0) out.remove(selStart, selLength);
    else if (cursor > 0) out.remove(cursor - 1, 1);
  } else {
    const QString name = KeyCodeToName(static_cast<uint8_t>(vk)).name.remove(QStringLiteral("Numpad"));
    if (selLength > 0) out.replace(selStart, selLength, name);
    else out.insert(cursor, name);
  }
  // An emptied edit is accepted before parsing, since toFloat fails on an empty string and the
  // last character could otherwise not be deleted.
  if (out.isEmpty()) return {true, out};
  bool ok = false;
  const float v = out.toFloat(&ok);
  if (!ok || v > 1) return {};
  return {true, out};
}

AreaFractions ClampAreaEdits(AreaFractions a) {
  a.left = std::min(a.left, 1.0f);
  a.top = std::min(a.top, 1.0f);
  a.right = std::min(a.right, 1.0f);
  a.bottom = std::min(a.bottom, 1.0f);
  // A right or bottom edge at zero would leave no area, so it becomes the full extent.
  if (a.right <= 0) a.right = 1;
  if (a.bottom <= 0) a.bottom = 1;
  return a;
}

bool IsUsableArea(const AreaFractions& a) {
  // The differences are signed, so swapped edges count as a negative size.
  return a.right - a.left >= kMinAreaFraction && a.bottom - a.top >= kMinAreaFraction;
}

// With two screens, 0 leads to 1, and 1 wraps round: to screen 0 for a pen display, otherwise to
// the whole desktop.
int NextScreen(int current, int count, bool penDisplay) {
  const int next = std::max(current, kScreenNumDesktop) + 1;
  if (next < count) return next;
  return penDisplay ? 0 : kScreenNumDesktop;
}

int ShownScreenOf(int screenNum, int screenCount) {
  if (screenNum == kScreenNumDesktop) return kScreenNumDesktop;
  // A number outside the list falls back to 0, even when screenCount is 0.
  return screenNum >= 0 && screenNum < screenCount ? screenNum : 0;
}

MapRect AllScreensBox(const MapRect& bounds, int width, int height) {
  const int64_t bw = bounds.right - bounds.left, bh = bounds.bottom - bounds.top;
  if (bw <= 0 || bh <= 0) return {};
  int64_t f = height - kPictureHeight - kBoxGap;
  // The height is filled first and the width follows. With f = 200, width 400 and bounds of 3840
  // by 1080, g is 711, too wide; it becomes 380 and f 106, giving {10, 0, 390, 106}. The 64-bit
  // type keeps the products from overflowing.
  int64_t g = bw * f / bh;
  if (g >= width - 19) {
    g = width - 20;
    f = bh * g / bw;
  }
  const int left = static_cast<int>((width - g) / 2);
  return {left, 0, left + static_cast<int>(g), static_cast<int>(f)};
}

MapRect MapRectBetweenFrames(const MapRect& r, const MapRect& from, const MapRect& to) {
  // Sizes here count both end pixels: from a frame 0..99 to one 0..199, 50 maps to 50 / 100 * 200
  // = 100.
  const double fw = from.right - from.left + 1, fh = from.bottom - from.top + 1;
  const double tw = to.right - to.left + 1, th = to.bottom - to.top + 1;
  return {to.left + Trunc((r.left - from.left) / fw * tw), to.top + Trunc((r.top - from.top) / fh * th),
          to.left + Trunc((r.right - from.left) / fw * tw), to.top + Trunc((r.bottom - from.top) / fh * th)};
}

MapRect FractionRect(const MapRect& frame, const AreaFractions& f) {
  // Sizes here are plain differences, without the + 1 of MapRectBetweenFrames, and FractionsOf
  // must match: in a frame 10..210, 0.25 gives 60, and (60 - 10) / 200 gives 0.25 again.
  const double w = frame.right - frame.left, h = frame.bottom - frame.top;
  return {frame.left + RoundToInt(w * f.left), frame.top + RoundToInt(h * f.top), frame.left + RoundToInt(w * f.right),
          frame.top + RoundToInt(h * f.bottom)};
}

AreaFractions FractionsOf(const MapRect& r, const MapRect& frame) {
  const float w = static_cast<float>(frame.right - frame.left), h = static_cast<float>(frame.bottom - frame.top);
  if (w <= 0 || h <= 0) return {};
  return {(r.left - frame.left) / w, (r.top - frame.top) / h, (r.right - frame.left) / w, (r.bottom - frame.top) / h};
}

QPoint TurnPoint(int cx, int cy, QPoint p, int displayAngle) {
  const float a = static_cast<float>(displayAngle) * kPi / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  const float dx = static_cast<float>(p.x() - cx), dy = static_cast<float>(p.y() - cy);
  // With y pointing down, 90 degrees takes a point 10 right of the centre to 10 above it. The cast
  // truncates the offset, not the final coordinate.
  return {cx + static_cast<int>(c * dx + s * dy), cy + static_cast<int>(c * dy - s * dx)};
}

MapRect NormalizedRect(QPoint a, QPoint b) {
  return {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y())};
}

MapRect TurnRect(int cx, int cy, const MapRect& r, int displayAngle) {
  // Two opposite corners are enough only for quarter turns; NormalizedRect then puts the swapped
  // edges back in order.
  return NormalizedRect(TurnPoint(cx, cy, {r.left, r.top}, displayAngle), TurnPoint(cx, cy, {r.right, r.bottom}, displayAngle));
}

MapRect ScaleRectAbout(int cx, int cy, const MapRect& r, double fx, double fy) {
  const QRect q = MapRectByRatio(cx, cy, r.left, r.top, r.right, r.bottom, fx, fy);
  return {q.left(), q.top(), q.right(), q.bottom()};
}

MapRect FitRectToRatio(const MapRect& bounds, const MapRect& rect, const MapRect& reference) {
  const int rw = reference.right - reference.left, rh = reference.bottom - reference.top;
  if (rw <= 0 || rh <= 0) return rect;
  const double q = static_cast<double>(rw) / rh;
  const int w = rect.right - rect.left + 1, h = rect.bottom - rect.top + 1;
  const int cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
  int hw = 0, hh = 0;
  // The larger dimension is cut down, so the result keeps to the rectangle's size apart from
  // rounding.
  if (w >= Trunc(q * h)) {
    hw = Trunc(q * h) / 2;
    hh = h / 2;
  } else {
    hw = w / 2;
    hh = Trunc(w / q) / 2;
  }
  // Halves on both sides of a centre pixel give 2 * hw + 1 pixels. A rect 0..99 both ways at ratio
  // 2 becomes {-1, 24, 99, 74}; with the same bounds it is moved to {0, 24, 100, 74} and cut to
  // {0, 24, 99, 74}.
  const MapRect out{cx - hw, cy - hh, cx + hw, cy + hh};
  // Shifted inside, then cut: an odd size can be one pixel over.
  return CutToLimits(MoveWithin(out, 0, 0, bounds), bounds);
}

MapRect KeepRatioOnEdgeDrag(const MapRect& limits, const MapRect& rect, const MapRect& screen, int part) {
  const int sw = screen.right - screen.left, sh = screen.bottom - screen.top;
  if (sw <= 0 || sh <= 0) return rect;
  const double q = static_cast<double>(sw) / sh;
  MapRect out = rect;
  // The dragged dimension is kept and the other derived from it about its old centre: at ratio 2 a
  // width of 100 gives a height of 50. Other parts return the rect unchanged.
  if (part == kPartLeft || part == kPartRight) {
    CentreSpanWithin(out.top, out.bottom, Trunc((rect.right - rect.left + 1) / q), (rect.top + rect.bottom) / 2,
                     limits.top, limits.bottom);
  } else if (part == kPartTop || part == kPartBottom) {
    CentreSpanWithin(out.left, out.right, Trunc(q * (rect.bottom - rect.top + 1)), (rect.left + rect.right) / 2,
                     limits.left, limits.right);
  }
  return out;
}

// The edge stops kMinEdgeGap short of the opposite one, so it can't cross it; no outer limit is
// applied here.
MapRect DragEdge(const MapRect& r, int part, int x, int y) {
  MapRect out = r;
  switch (part) {
    case kPartLeft: out.left = std::min(x, r.right - kMinEdgeGap); break;
    case kPartTop: out.top = std::min(y, r.bottom - kMinEdgeGap); break;
    case kPartRight: out.right = std::max(x, r.left + kMinEdgeGap); break;
    case kPartBottom: out.bottom = std::max(y, r.top + kMinEdgeGap); break;
    default: break;
  }
  return out;
}

MapRect MoveWithin(const MapRect& r, int dx, int dy, const MapRect& limits) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  int l = r.left + dx, t = r.top + dy;
  // The size is kept. A rect larger than the limits is held at the left or top and runs over the
  // far side, which is why FitRectToRatio cuts afterwards.
  if (l < limits.left) l = limits.left;
  else if (l + w > limits.right) l = std::max(limits.right - w, limits.left);
  if (t < limits.top) t = limits.top;
  else if (t + h > limits.bottom) t = std::max(limits.bottom - h, limits.top);
  return {l, t, l + w, t + h};
}

MapRect CutToLimits(const MapRect& r, const MapRect& limits) {
  // A rect wholly outside the limits comes back with its edges crossed.
  return {std::max(r.left, limits.left), std::max(r.top, limits.top), std::min(r.right, limits.right), std::min(r.bottom, limits.bottom)};
}

// Right and bottom are exclusive here, so a rect of zero width or height contains no point.
bool RectContains(const MapRect& r, int x, int y) { return r.left <= x && x < r.right && r.top <= y && y < r.bottom; }

std::vector<QPoint> CalibrationTargets(int width, int height, int rotateAngle) {
  const int w1 = width - 1, h1 = height - 1;
  // Angles other than the four quarter turns leave all nine points at 0, 0.
  int xs[3] = {0, 0, 0}, ys[3] = {0, 0, 0};
  if (rotateAngle == 0 || rotateAngle == 180) {
    xs[0] = w1 / 12, xs[1] = w1 / 2, xs[2] = 11 * w1 / 12;
    ys[0] = Trunc(h1 / kRowDivisor), ys[1] = h1 / 2, ys[2] = Trunc(h1 * kRowFactor / kRowDivisor);
  } else if (rotateAngle == 90 || rotateAngle == 270) {
    // On a quarter turn the two axes swap their margins and x is measured from the far edge, so a
    // w1 of 1079 has its middle at 540, not 539.
    xs[0] = w1 - Trunc(w1 * kRowFactor / kRowDivisor), xs[1] = w1 - w1 / 2, xs[2] = w1 - Trunc(w1 / kRowDivisor);
    ys[0] = h1 / 12, ys[1] = h1 / 2, ys[2] = 11 * h1 / 12;
  }
  std::vector<QPoint> out;
  // The order is row by row, from the top left point.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) out.push_back({xs[col], ys[row]});
  return out;
}

MapRect CalibrationRect(const MapRect& requested, const std::vector<DisplayInfo>& displays) {
  MapRect out = requested;
  for (const DisplayInfo& d : displays) {
    // Only a display with exactly the requested top left corner counts; without one the request is
    // returned uncut. A display at 1920, 0 of 1280 by 1024 limits right to 3199 and bottom to
    // 1023.
    if (d.x != requested.left || d.y != requested.top) continue;
    out.right = std::min(out.right, d.x + d.width - 1);
    out.bottom = std::min(out.bottom, d.y + d.height - 1);
    break;
  }
  return out;
}

}  // namespace penpanel
