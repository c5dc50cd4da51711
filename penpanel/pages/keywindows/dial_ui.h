#pragma once
// ZDialUI: a ring of sectors drawn by a ZRingPainter that reports presses on
// its sectors.

#include "penpanel/widgets/control_ui.h"
#include "penpanel/widgets/ring_painter.h"

namespace penpanel {

class ZDialUI : public ZControlUI {
  Q_OBJECT
 public:
  explicit ZDialUI(int thickness);

  // Selects `arc` and clears every other sector's selection; repaints.
  void SelectArc(ZRingArc* arc);
  ZRingPainter& Painter() { return m_Painter; }

 signals:
  void RingArcClicked(ZDialUI* ring, ZRingArc* arc);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  ZRingPainter m_Painter;
};

}  // namespace penpanel
