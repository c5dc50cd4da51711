/*
 * Centres the ring in the widget at each paint and hit-tests presses with the same painter, so a
 * press is matched against the geometry of the last paint.
 */
#include "penpanel/pages/keywindows/dial_ui.h"

#include <QMouseEvent>
#include <QPainter>

namespace penpanel {

ZDialUI::ZDialUI(int thickness) : ZControlUI(nullptr) {
  m_Painter.thickness = thickness;
  m_Painter.cornerLabels = true;
}

void ZDialUI::SelectArc(ZRingArc* arc) {
  for (int i = 0; i < m_Painter.GetArcCount(); ++i) {
    ZRingArc* each = m_Painter.GetArc(i);
    // A null `arc` equals no existing sector, so passing it clears the whole selection.
    if (each) each->selected = each == arc;
  }
  update();
}

void ZDialUI::paintEvent(QPaintEvent*) {
  m_Painter.centerX = width() / 2;
  m_Painter.centerY = height() / 2;
  m_Painter.radius = std::min(width(), height()) / 2;
  QPainter painter(this);
  m_Painter.PaintRing(&painter);
}

void ZDialUI::mousePressEvent(QMouseEvent* e) {
  ZControlUI::mousePressEvent(e);
  const QPoint p = e->localPos().toPoint();
  if (ZRingArc* arc = m_Painter.ArcFromPoint(p.x(), p.y())) emit RingArcClicked(this, arc);
}

}  // namespace penpanel
