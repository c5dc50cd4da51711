#pragma once
// ZRingUI: a ring of sectors drawn by the kit's ring painter, with one sector
// hot under the mouse (its text as tool tip) and a signal for a clicked sector.

#include "penpanel/widgets/ring_painter.h"

namespace penpanel {

class ZRingUI : public ZControlUI {
  Q_OBJECT
 public:
  explicit ZRingUI(int thickness, QWidget* parent = nullptr);

  QString GetClassName() const override { return "ZRingUI"; }
  void UpdateHoverState(bool sendEvent) override;

  void SetSelectedArc(ZRingArc* arc);  // null clears every selection
  ZRingArc* ArcAt(int x, int y);
  ZRingArc* UpdateHotArc(const QPoint& pos);
  void ClickArcAt(const QPoint& pos);

  ZRingPainter painter;
  bool clickOnRelease = false;

 signals:
  void RingArcClicked(ZRingUI* ring, ZRingArc* arc);

 protected:
  // The painter's centre and radius follow the widget's size.
  void FitPainter();
  void PaintSeparators(QPainter* p);
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  // The sector the last hover refresh found.
  const ZRingArc* m_LastHotArc = nullptr;
};

}  // namespace penpanel
