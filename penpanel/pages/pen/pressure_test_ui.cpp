/*
 * Paints pen strokes into an off-screen pixmap, which paintEvent copies into the widget inside a
 * 10-pixel border. For live strokes SetPenDown records the start point and the drawing flag,
 * SetPressure sets the width, and LineTo then draws with both, so a new pressure has to be set
 * before the line it belongs to. DrawSampleStroke replaces the picture with a preview that
 * SampleStroke computes from the device maximum and the stored curve. The next live line wipes
 * that preview first.
 */
#include "penpanel/pages/pen/pressure_test_ui.h"

#include "foundation/pressure_curve.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/driverlink/pen_cfg.h"

#include <QDragMoveEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace penpanel {

namespace {

const QColor kStrokeColor(4, 176, 198);
constexpr double kTwoPi = 6.283185307179586;
constexpr int kFirstPenWidth = 2;

}  // namespace

double SolveCurveParam(double p0x, double p1x, double p2x, double p3x, double x) {
  return foundation::SolveBezierT(p0x, p1x, p2x, p3x, x);
}

std::vector<SampleSegment> SampleStroke(int32_t m, const int32_t curve[6]) {
  const int64_t c0x = curve[0], c0y = curve[1], c1x = curve[2], c1y = curve[3], c2x = curve[4], c2y = curve[5];
  // Coefficients of the y polynomial, evaluated below by Horner's scheme. The fourth control point
  // is fixed at (m, m), so full input ends at full output.
  const double cy = 3.0 * double(c1y - c0y);
  const double by = 3.0 * double(c2y - c1y) - cy;
  const double ay = double(m) - double(c0y) - cy - by;
  std::vector<SampleSegment> out;
  int previousY = kSampleBaseY;
  for (int x = kSampleFirstX; x <= kSampleLastX; ++x) {
    SampleSegment seg;
    seg.x = x;
    seg.fromY = previousY;
    // The offset x - 19 runs from 1 to 129, just under half a wave, so the path sags and nearly
    // returns. At x 148 the sine is about 0.139, giving 82.78, cut to 82.
    const double s = std::sin((x - 19) * kTwoPi / kSampleWaveLength);
    seg.toY = static_cast<int>(std::trunc(s * kSampleAmplitude + kSampleBaseY));
    // The product needs 64 bits for large maxima. With m 8191 the last column gets 129 * 8191 /
    // 270 = 3913, so the ramp stays below half of the range.
    const int64_t e = ((x - 19) * int64_t(m)) / kSampleWaveLength;
    seg.input = static_cast<int>(e);
    // A zero P0 x bypasses the curve: input 3913 gives width 3913 / 384 = 10.
    if (c0x == 0) {
      seg.width = static_cast<int>(e / kSamplePressurePerPixel);
    } else if (e <= c0x) {
      // Below the threshold the pen hands on no pressure.
      seg.width = 0;
    } else {
      const double t = SolveCurveParam(double(c0x), double(c1x), double(c2x), double(m), double(e));
      const double raw = ((ay * t + by) * t + cy) * t + double(c0y);
      const double v = std::isfinite(raw) ? std::trunc(raw) : 0.0;
      if (v < 0)
        seg.width = 0;
      else if (v < m)
        seg.width = static_cast<int>(v / kSamplePressurePerPixel);
      else
        seg.width = static_cast<int>((int64_t(m) - 1) / kSamplePressurePerPixel);
    }
    // A negative maximum makes the input negative in the branch without a curve.
    if (seg.width < 0) seg.width = 0;
    out.push_back(seg);
    previousY = seg.toY;
  }
  return out;
}

ZPressureTestUI::ZPressureTestUI(QWidget* parent)
    : ZControlUI(parent), m_Pen(kStrokeColor, kFirstPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) {}

ZPressureTestUI::~ZPressureTestUI() = default;

QPoint ZPressureTestUI::ToPixmap(int32_t gx, int32_t gy, bool* inside) const {
  const QPoint p = mapFromGlobal(QPoint(gx, gy)) - QPoint(kCanvasBorder, kCanvasBorder);
  *inside = p.x() >= 0 && p.y() >= 0 && p.x() <= width() - 1 && p.y() <= height() - 1;
  return p;
}

void ZPressureTestUI::SetPenDown(int32_t gx, int32_t gy, bool down) {
  m_Drawing = down;
  bool inside = false;
  const QPoint p = ToPixmap(gx, gy, &inside);
  if (!inside) {
    m_Drawing = false;
    return;
  }
  if (down) {
    grabMouse();
    m_LastPoint = p;
  } else {
    releaseMouse();
  }
}

void ZPressureTestUI::LineTo(int32_t gx, int32_t gy) {
  bool inside = false;
  const QPoint p = ToPixmap(gx, gy, &inside);
  // Zero pressure leaves m_LastPoint alone, so the next line with pressure starts at the last
  // point drawn or pressed.
  if (!inside || !m_Drawing || m_Pressure == 0) return;
  if (m_SampleShown) Clear();
  if (m_Pixmap) {
    QPainter painter(m_Pixmap.get());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(m_Pen);
    painter.drawLine(m_LastPoint, p == m_LastPoint ? p + QPoint(1, 0) : p);
    painter.end();
    update();
  }
  m_LastPoint = p;
}

void ZPressureTestUI::SetPressure(int32_t pressure) {
  // The initial width of 2 survives a first call with 0, but LineTo draws nothing at that
  // pressure. Pressures from 1 to 799 give width 0, which Qt draws one pixel wide.
  if (pressure == m_Pressure) return;
  m_Pressure = pressure;
  m_Pen.setWidth(std::max(pressure / kPressurePerPixel, 0));
}

void ZPressureTestUI::StopDrawing() {
  m_Drawing = false;
  releaseMouse();
}

// Callers must make sure that m_Pixmap exists. A new QPixmap holds undefined pixels until it is
// filled.
void ZPressureTestUI::FillBackground() { m_Pixmap->fill(bkColor.isValid() ? bkColor : QColor(Qt::transparent)); }

void ZPressureTestUI::Clear() {
  if (m_Pixmap) {
    FillBackground();
    update();
  }
  m_SampleShown = false;
}

void ZPressureTestUI::DrawSampleStroke() {
  Clear();
  if (!m_Pixmap) return;
  DeviceInfo dev;
  GetCurrentDeviceInfo(dev);
  PenCfg cfg;
  LoadPenCfg(cfg);
  const int32_t curve[6] = {cfg.Ctr0X, cfg.Ctr0Y, cfg.Ctr1X, cfg.Ctr1Y, cfg.Ctr2X, cfg.Ctr2Y};
  QPainter painter(m_Pixmap.get());
  painter.setRenderHint(QPainter::Antialiasing, true);
  // A copy, so the live stroke width in m_Pen is kept.
  QPen pen = m_Pen;
  for (const SampleSegment& seg : SampleStroke(dev.maxP, curve)) {
    pen.setWidth(seg.width);
    painter.setPen(pen);
    painter.drawLine(QPoint(seg.x, seg.fromY), QPoint(seg.x + 1, seg.toY));
    m_SampleShown = true;
  }
  painter.end();
  update();
}

void ZPressureTestUI::mousePressEvent(QMouseEvent*) { grabMouse(); }

void ZPressureTestUI::mouseReleaseEvent(QMouseEvent*) {
  m_Drawing = false;
  releaseMouse();
}

void ZPressureTestUI::mouseMoveEvent(QMouseEvent*) {}

void ZPressureTestUI::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintTo(&painter);
  if (m_Pixmap) painter.drawPixmap(kCanvasBorder, kCanvasBorder, *m_Pixmap);
}

void ZPressureTestUI::resizeEvent(QResizeEvent*) {
  const QSize want(width() - 2 * kCanvasBorder, height() - 2 * kCanvasBorder);
  if (m_Pixmap && m_Pixmap->size() == want) return;
  if (want.width() <= 0 || want.height() <= 0) {
    m_Pixmap.reset();
    return;
  }
  m_Pixmap = std::make_unique<QPixmap>(want);
  FillBackground();
}

void ZPressureTestUI::dragMoveEvent(QDragMoveEvent* e) { e->accept(); }

}  // namespace penpanel
