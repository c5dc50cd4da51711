#pragma once
// The pressure test canvas: strokes whose width follows the pen pressure the
// pressure page forwards, and a sample stroke drawn through the stored curve.

#include "penpanel/widgets/control_ui.h"

#include <QPen>
#include <QPoint>

#include <cstdint>
#include <memory>
#include <vector>

class QPixmap;

namespace penpanel {

inline constexpr int kCanvasBorder = 10;        // the pixmap sits 10 px inside
inline constexpr int kPressurePerPixel = 800;   // stroke width = pressure / 800
inline constexpr int kSamplePressurePerPixel = 384;
inline constexpr int kSampleFirstX = 20;
inline constexpr int kSampleLastX = 148;
inline constexpr int kSampleBaseY = 80;
inline constexpr int kSampleAmplitude = 20;
inline constexpr int kSampleWaveLength = 270;

// The Bezier parameter solver with the four x coordinates given directly.
double SolveCurveParam(double p0x, double p1x, double p2x, double p3x, double x);

// One segment of the sample stroke: from (x, fromY) to (x + 1, toY).
struct SampleSegment {
  int x = 0;
  int fromY = 0;
  int toY = 0;
  int input = 0;   // the input pressure of this column
  int width = 0;   // pen width in pixels
};
// The sample stroke for a device of maximum pressure m and a stored curve
// (Ctr0X, Ctr0Y, Ctr1X, Ctr1Y, Ctr2X, Ctr2Y).
std::vector<SampleSegment> SampleStroke(int32_t m, const int32_t curve[6]);

class ZPressureTestUI : public ZControlUI {
  Q_OBJECT
 public:
  explicit ZPressureTestUI(QWidget* parent = nullptr);
  ~ZPressureTestUI() override;

  void SetPenDown(int32_t gx, int32_t gy, bool down);
  void LineTo(int32_t gx, int32_t gy);
  void SetPressure(int32_t pressure);
  void StopDrawing();
  void Clear();
  void DrawSampleStroke();

  bool IsDrawing() const { return m_Drawing; }
  int32_t GetPressure() const { return m_Pressure; }
  QPoint GetLastPoint() const { return m_LastPoint; }
  bool IsSampleShown() const { return m_SampleShown; }
  const QPixmap* GetPixmap() const { return m_Pixmap.get(); }
  const QPen& GetPen() const { return m_Pen; }

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;

 private:
  // The global point in pixmap coordinates, and whether it is in the test area.
  QPoint ToPixmap(int32_t gx, int32_t gy, bool* inside) const;
  void FillBackground();

  bool m_Drawing = false;
  int32_t m_Pressure = 0;
  QPoint m_LastPoint;
  std::unique_ptr<QPixmap> m_Pixmap;
  QPen m_Pen;
  bool m_SampleShown = false;
};

}  // namespace penpanel
