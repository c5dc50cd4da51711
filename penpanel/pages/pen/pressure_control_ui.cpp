/*
 * Draws a pressure curve and lets the user drag its points. SetControlPoints turns pressure into
 * pixels, the mouse handlers then work on pixels alone, and a release posts them as a payload that
 * CurveFromPayload turns back into pressure for the receiver. Pressure grows upwards and widget y
 * downwards, so y is flipped on the way in and again on the way out. The free functions hold no
 * state; a drag lives in the widget's members from press to release.
 */
#include "penpanel/pages/pen/pressure_control_ui.h"

#include "foundation/json_helpers.h"
#include "foundation/pressure_curve.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/widgets/paint_helpers.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace penpanel {

namespace {

const QColor kCurveColor(150, 150, 150);
const QColor kHandleColors[3] = {QColor(11, 188, 208), QColor(255, 138, 0), QColor(252, 80, 80)};

std::vector<foundation::ZCurvePoint> ToCurvePoints(const std::vector<QPoint>& points) {
  std::vector<foundation::ZCurvePoint> out;
  out.reserve(points.size());
  for (const QPoint& p : points) out.push_back({p.x(), p.y()});
  return out;
}

// With a maximum of 8192 and a length of 200, 4096 gives 100, while 8192 gives 200 and is held at
// 199. The inner max keeps the clamp's bounds in order when the length is 0.
int ToPixel(double v, double m, int length) {
  const double px = std::trunc(v / m * length);
  // Stored values beyond the device's range still land inside the widget.
  return static_cast<int>(std::clamp(px, 0.0, static_cast<double>(std::max(length - 1, 0))));
}

}  // namespace

CurvePixels PressureToPixels(const int32_t pressure[6], uint32_t maxP, int w, int h) {
  const double m = maxP == 0 ? kPressureFallback : static_cast<double>(maxP);
  CurvePixels out;
  for (int i = 0; i < 3; ++i) {
    const int x = ToPixel(pressure[2 * i], m, w);
    const int y = h - ToPixel(pressure[2 * i + 1], m, h);
    // A pressure of 0 maps to y = h, one row below the widget, and is pulled back to h - 1.
    out.p[i] = QPoint(x, std::clamp(y, 0, std::max(h - 1, 0)));
  }
  return out;
}

int HitTestCurvePoint(const CurvePixels& pts, int x, int y) {
  for (int i = 2; i >= 0; --i) {
    const QPoint& p = pts.p[i];
    if (x >= p.x() - kCurveHitBefore && x <= p.x() + kCurveHitAfter && y >= p.y() - kCurveHitBefore &&
        y <= p.y() + kCurveHitAfter)
      return i;
  }
  return -1;
}

bool MoveCurvePoint(CurvePixels& pts, int index, int x, int y, int w, int h) {
  QPoint& p0 = pts.p[0];
  QPoint& p1 = pts.p[1];
  QPoint& p2 = pts.p[2];
  // In a control 200 wide this keeps a coordinate within 5 to 195. The lower bound is checked
  // last, so it wins when the control is too small for both.
  auto inner = [&](int& px, int& py) {
    if (px + 4 >= w) px = w - 5;
    if (px <= 4) px = 5;
    if (py + 4 >= h) py = h - 5;
    if (py <= 4) py = 5;
  };
  switch (index) {
    case 2:
      inner(x, y);
      p2 = QPoint(x, y);
      // P2 stays at least one pixel right of P1: with P1 at 120, a drop at 110 ends at 121.
      if (p1.x() >= p2.x()) p2.setX(p1.x() + 1);
      return true;
    case 1:
      inner(x, y);
      p1 = QPoint(x, y);
      if (p2.x() <= p1.x()) p1.setX(p2.x() - 1);
      // This check comes after the one against P2 and has the last word. P1 may share P0's x but
      // never goes left of it.
      if (p0.x() > p1.x()) p1.setX(p0.x());
      return true;
    case 0:
      // P0 slides sideways only and keeps its y. In a control 200 wide its x runs from 4 to 196,
      // and it stops at P1's x.
      if (x + 3 >= w) x = w - 4;
      if (x <= 3) x = 4;
      p0.setX(x);
      if (p1.x() < p0.x()) p0.setX(p1.x());
      return true;
    default:
      return false;
  }
}

Json::Value CurvePayload(const CurvePixels& pts, int w, int h) {
  Json::Value v(Json::objectValue);
  v["Width"] = w + 1;
  v["Height"] = h + 1;
  static const char* const kX[3] = {"PtX0", "PtX1", "PtX2"};
  static const char* const kY[3] = {"PtY0", "PtY1", "PtY2"};
  for (int i = 0; i < 3; ++i) {
    v[kX[i]] = pts.p[i].x();
    v[kY[i]] = (h + 1) - pts.p[i].y();
  }
  return v;
}

bool CurveFromPayload(const Json::Value& payload, int32_t maxP, const int32_t stored[6], int32_t out[6]) {
  namespace fj = foundation::json;
  const int width = fj::GetInt(payload, "Width"), height = fj::GetInt(payload, "Height");
  if (width <= 1 || height <= 1) return false;
  const double m = maxP < 1 ? kPressureFallback : maxP;
  // This is what the stored curve would send if nothing had moved; the size goes in less one
  // because the payload carries it plus one. Without the comparison, a stored 2051 of 8192 in a
  // control 200 wide would go to pixel 50 and come back as 2037.
  const Json::Value unmoved =
      CurvePayload(PressureToPixels(stored, static_cast<uint32_t>(std::max(maxP, 0)), width - 1, height - 1),
                   width - 1, height - 1);
  static const char* const kX[3] = {"PtX0", "PtX1", "PtX2"};
  static const char* const kY[3] = {"PtY0", "PtY1", "PtY2"};
  for (int i = 0; i < 3; ++i) {
    const int x = fj::GetInt(payload, kX[i]), y = fj::GetInt(payload, kY[i]);
    if (x == fj::GetInt(unmoved, kX[i]) && y == fj::GetInt(unmoved, kY[i])) {
      out[2 * i] = stored[2 * i];
      out[2 * i + 1] = stored[2 * i + 1];
    } else {
      // A point dragged to 101 of a width of 201 gives 8192 * 101 / 201, cut to 4116. A move in
      // one direction alone recomputes both values.
      out[2 * i] = static_cast<int32_t>(std::trunc(m * (double(x) / width)));
      out[2 * i + 1] = static_cast<int32_t>(std::trunc(m * (double(y) / height)));
    }
  }
  return true;
}

float GetBezierCurveValue(const std::vector<QPoint>& points, int32_t x) {
  return foundation::EvalPressureCurve(ToCurvePoints(points), x);
}

double GetBezierCurveParam(const std::vector<QPoint>& points, int32_t x) {
  return foundation::SolveBezierT(ToCurvePoints(points), x);
}

ZPressureControlUI::ZPressureControlUI(QWidget* parent) : ZControlUI(parent) {
  SetControlPoints(10, 160, 20, 150, 150, 20);
}

ZPressureControlUI::~ZPressureControlUI() = default;

// Pixels are worked out once from the present size and the current device's maximum, so call this
// again after a resize or a change of device.
void ZPressureControlUI::SetControlPoints(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  GetCurrentDeviceInfo(m_Device);
  const int32_t pressure[6] = {x0, y0, x1, y1, x2, y2};
  m_Points = PressureToPixels(pressure, static_cast<uint32_t>(std::max(m_Device.maxP, 0)), width(), height());
  update();
}

void ZPressureControlUI::mousePressEvent(QMouseEvent* e) {
  grabMouse();
  m_Dragging = true;
  m_Moved = false;
  const QPoint pos = e->localPos().toPoint();
  // A press beside the points gives -1; the mouse is still grabbed, but the moves change nothing
  // and the release posts nothing.
  m_Selected = HitTestCurvePoint(m_Points, pos.x(), pos.y());
}

void ZPressureControlUI::mouseMoveEvent(QMouseEvent* e) {
  if (!m_Dragging) return;
  const QPoint pos = e->localPos().toPoint();
  const CurvePixels before = m_Points;
  if (!MoveCurvePoint(m_Points, m_Selected, pos.x(), pos.y(), width(), height())) return;
  // A drag held back by the margins can leave the points where they were, and that does not count
  // as a move.
  if (!(m_Points == before)) m_Moved = true;
  update();
}

void ZPressureControlUI::mouseReleaseEvent(QMouseEvent*) {
  m_Dragging = false;
  releaseMouse();
  // A click without a move leaves the stored curve alone: re-sending the
  // pixel positions would shift it by the rounding of the two scales.
  if (m_Selected != -1 && m_Moved) {
    CmdMsgParam param;
    param.jsParam = CurvePayload(m_Points, width(), height());
    PostCmdMsg(QLatin1String(msg::PressureControlPointChanged), param, false);
  }
  m_Selected = -1;
  m_Moved = false;
}

void ZPressureControlUI::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintTo(&painter);
  const int w = width(), h = height();
  DrawGrid(&painter, 0, 0, w - 1, h - 1, kCurveGridLines, kCurveGridLines, GetColor("ZPressureControlUI_Grid"));

  // The evaluator works with y growing upwards: in a control 200 high, pixel row 150 becomes 49.
  // The last point is the fixed top-right end.
  const std::vector<QPoint> points = {QPoint(m_Points.p[0].x(), (h - 1) - m_Points.p[0].y()),
                                      QPoint(m_Points.p[1].x(), (h - 1) - m_Points.p[1].y()),
                                      QPoint(m_Points.p[2].x(), (h - 1) - m_Points.p[2].y()), QPoint(w - 1, h - 1)};
  const auto curve = ToCurvePoints(points);
  QPainterPath path;
  for (int i = 0; i < w; ++i) {
    const float v = foundation::EvalPressureCurve(curve, i);
    // The value is flipped back to widget rows; a result that is not finite is drawn on the bottom
    // row.
    const QPointF pt(i, (h - 1) - std::trunc(std::isfinite(v) ? v : 0.0f));
    if (i == 0)
      path.moveTo(pt);
    else
      path.lineTo(pt);
  }
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(kCurveColor, 1, Qt::SolidLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
  // Ends the antialiasing here, so the square handles below keep sharp edges.
  painter.restore();

  for (int i = 2; i >= 0; --i) {
    const QPoint& p = m_Points.p[i];
    painter.fillRect(QRect(p.x() - kHandleHalf, p.y() - kHandleHalf, 2 * kHandleHalf + 1, 2 * kHandleHalf + 1),
                     kHandleColors[i]);
  }
}

}  // namespace penpanel
