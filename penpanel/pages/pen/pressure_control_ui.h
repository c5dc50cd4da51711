#pragma once
// The pressure curve editor: one cubic Bezier over an 8 x 8 grid, three
// movable points (P0, P1, P2) and the fixed end at the top-right corner.
// A release that moved a point posts "PressureControlPointChanged".

#include "penpanel/model/device_info.h"
#include "penpanel/widgets/control_ui.h"

#include <QPoint>
#include <json/value.h>

#include <cstdint>
#include <vector>

namespace penpanel {

inline constexpr int kCurveGridLines = 8;
inline constexpr int kCurveHitBefore = 5;  // a hit is [x - 5, x + 4]
inline constexpr int kCurveHitAfter = 4;
inline constexpr int kHandleHalf = 4;      // 9 x 9 handles

// The three movable points in widget pixels, y growing downwards.
struct CurvePixels {
  QPoint p[3];
  bool operator==(const CurvePixels&) const = default;
};

// Pressure space (0..maxP, y up) to widget pixels for a W x H control.
// A maximum of 0 has no scale: the points then sit inside the widget as if
// the maximum were the fallback pressure.
CurvePixels PressureToPixels(const int32_t pressure[6], uint32_t maxP, int w, int h);
// Which point a press at (x, y) takes: P2 before P1 before P0; -1 for none.
int HitTestCurvePoint(const CurvePixels& pts, int x, int y);
// Moves point `index` to (x, y) under the margin and order rules; false when
// nothing can move (index -1).
bool MoveCurvePoint(CurvePixels& pts, int index, int x, int y, int w, int h);
// The "PressureControlPointChanged" payload for a W x H control.
Json::Value CurvePayload(const CurvePixels& pts, int w, int h);
// The pressure-space curve (Ctr0X, Ctr0Y, ... Ctr2Y) a payload asks for: a
// moved point scales by maximum / "Width" and maximum / "Height"; a point the
// payload gives at the pixel the stored curve maps to keeps its stored value,
// so the points the user did not drag never drift. False for a payload
// without a size.
bool CurveFromPayload(const Json::Value& payload, int32_t maxP, const int32_t stored[6], int32_t out[6]);

// y of the curve through points[0..3] at x (x itself with fewer than four).
float GetBezierCurveValue(const std::vector<QPoint>& points, int32_t x);
// The Bezier parameter t in (0, 1] whose x equals x, or 0.
double GetBezierCurveParam(const std::vector<QPoint>& points, int32_t x);

class ZPressureControlUI : public ZControlUI {
  Q_OBJECT
 public:
  explicit ZPressureControlUI(QWidget* parent = nullptr);
  ~ZPressureControlUI() override;

  // Pressure-space points of the current device's curve; repaints.
  void SetControlPoints(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

  const CurvePixels& GetPixels() const { return m_Points; }
  int GetSelectedPoint() const { return m_Selected; }
  bool IsDragging() const { return m_Dragging; }

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  DeviceInfo m_Device;
  CurvePixels m_Points;
  bool m_Dragging = false;
  int m_Selected = 0;
  bool m_Moved = false;  // the selected point moved since the press
};

}  // namespace penpanel
