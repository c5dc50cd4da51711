/*
 * Keeps at most one sector of a ring hot under the mouse and turns a press or release on a sector
 * into a signal. The hot state lives in the painter's arcs: mouse moves and the outside hover
 * refresh both set it through UpdateHotArc, and leaving wipes it. Painting and hit testing each
 * refit the painter to the widget's current size first, so a sector is found where it is drawn.
 */
#include "penpanel/pages/vkeyboard/ring_ui.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include <QtMath>

namespace penpanel {
namespace {

const QPoint kToolTipOffset(5, -5);

}  // namespace

ZRingUI::ZRingUI(int thickness, QWidget* parent) : ZControlUI(parent) { painter.thickness = thickness; }

void ZRingUI::FitPainter() {
  painter.centerX = width() / 2;
  painter.centerY = height() / 2;
  // The shorter side bounds the ring: a widget of 300 by 200 gets centre (150, 100) and radius
  // 100.
  painter.radius = std::min(width(), height()) / 2;
}

void ZRingUI::paintEvent(QPaintEvent*) {
  QPainter p(this);
  FitPainter();
  painter.PaintRing(&p);
  PaintSeparators(&p);
}

// Thin lines in the band's colour between neighbouring sectors.
void ZRingUI::PaintSeparators(QPainter* p) {
  if (painter.GetArcCount() < 2) return;
  p->save();
  p->setRenderHint(QPainter::Antialiasing, true);
  p->setPen(QPen(painter.ringColor, 2));
  const QPointF centre(painter.centerX, painter.centerY);
  for (int i = 0; i < painter.GetArcCount(); ++i) {
    const double a = qDegreesToRadians(static_cast<double>(painter.GetArc(i)->start));
    // The sine is negated because widget y grows downward: a start of 90 degrees gives (0, -1),
    // straight up.
    const QPointF dir(std::cos(a), -std::sin(a));
    p->drawLine(centre + dir * (painter.radius - painter.thickness), centre + dir * painter.radius);
  }
  p->restore();
}

ZRingArc* ZRingUI::ArcAt(int x, int y) {
  FitPainter();
  return painter.ArcFromPoint(x, y);
}

ZRingArc* ZRingUI::UpdateHotArc(const QPoint& pos) {
  ZRingArc* hit = ArcAt(pos.x(), pos.y());
  bool cleared = false;
  for (int i = 0; i < painter.GetArcCount(); ++i) {
    ZRingArc* arc = painter.GetArc(i);
    if (arc != hit && arc->state == 1) {
      arc->state = 0;
      cleared = true;
    }
  }
  if (!hit) {
    // Hides the tip only while the one on screen is this ring's own, so another widget's stays.
    if (!toolTip().isEmpty() && QToolTip::text() == toolTip()) {
      setToolTip(QString());
      QToolTip::hideText();
    }
    if (cleared) update();
    return nullptr;
  }
  if (hit->state == 1) {
    if (cleared) update();
    return hit;
  }
  hit->state = 1;
  setToolTip(hit->text);
  update();
  return hit;
}

void ZRingUI::enterEvent(QEvent* e) {
  // UpdateHoverState passes null here; then only the ring's own clearing runs.
  if (e) ZControlUI::enterEvent(e);
  setMouseTracking(true);
}

void ZRingUI::leaveEvent(QEvent* e) {
  if (e) ZControlUI::leaveEvent(e);
  setMouseTracking(false);
  for (int i = 0; i < painter.GetArcCount(); ++i) painter.GetArc(i)->state = 0;
  setToolTip(QString());
  update();
}

void ZRingUI::mouseMoveEvent(QMouseEvent* e) {
  QWidget::mouseMoveEvent(e);
  UpdateHotArc(e->pos());
}

void ZRingUI::UpdateHoverState(bool) {
  const QPoint cursor = QCursor::pos();
  if (!QRect(mapToGlobal(QPoint(0, 0)), size()).contains(cursor)) {
    leaveEvent(nullptr);
    m_LastHotArc = nullptr;
    return;
  }
  ZRingArc* arc = UpdateHotArc(mapFromGlobal(cursor));
  if (arc) {
    setToolTip(arc->text);
    // Shown on reaching another sector, or again while not pressed if the tip on screen has a
    // different text.
    const bool show = arc != m_LastHotArc || (!pressed && QToolTip::text() != toolTip());
    if (show) QToolTip::showText(cursor + kToolTipOffset, arc->text, this);
  }
  m_LastHotArc = arc;
}

void ZRingUI::mousePressEvent(QMouseEvent* e) {
  ZControlUI::mousePressEvent(e);
  if (!clickOnRelease) ClickArcAt(e->pos());
}

void ZRingUI::mouseReleaseEvent(QMouseEvent* e) {
  QWidget::mouseReleaseEvent(e);
  if (clickOnRelease) ClickArcAt(e->pos());
}

void ZRingUI::ClickArcAt(const QPoint& pos) {
  if (ZRingArc* arc = ArcAt(pos.x(), pos.y())) emit RingArcClicked(this, arc);
}

void ZRingUI::SetSelectedArc(ZRingArc* selected) {
  for (int i = 0; i < painter.GetArcCount(); ++i) {
    ZRingArc* arc = painter.GetArc(i);
    arc->selected = arc == selected;
  }
  update();
}

}  // namespace penpanel
