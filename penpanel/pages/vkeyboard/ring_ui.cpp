#include "penpanel/pages/vkeyboard/ring_ui.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace penpanel {
namespace {

// The sector the last hover refresh found, shared by every ring.
const ZRingArc* g_LastHotArc = nullptr;

const QPoint kToolTipOffset(5, -5);

}  // namespace

ZRingUI::ZRingUI(int thickness, QWidget* parent) : ZControlUI(parent) { painter.thickness = thickness; }

void ZRingUI::paintEvent(QPaintEvent*) {
  QPainter p(this);
  painter.centerX = width() / 2;
  painter.centerY = height() / 2;
  painter.radius = std::min(width(), height()) / 2;
  painter.PaintRing(&p);
}

ZRingArc* ZRingUI::ArcAt(int x, int y) { return painter.ArcFromPoint(x, y); }

ZRingArc* ZRingUI::UpdateHotArc(const QPoint& pos) {
  ZRingArc* hit = painter.ArcFromPoint(pos.x(), pos.y());
  bool cleared = false;
  for (int i = 0; i < painter.GetArcCount(); ++i) {
    ZRingArc* arc = painter.GetArc(i);
    if (arc != hit && arc->state == 1) {
      arc->state = 0;
      cleared = true;
    }
  }
  if (!hit) {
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
    g_LastHotArc = nullptr;
    return;
  }
  ZRingArc* arc = UpdateHotArc(mapFromGlobal(cursor));
  if (arc) {
    setToolTip(arc->text);
    const bool show = arc != g_LastHotArc || (!pressed && QToolTip::text() != toolTip());
    if (show) QToolTip::showText(cursor + kToolTipOffset, arc->text, this);
  }
  g_LastHotArc = arc;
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
  if (ZRingArc* arc = painter.ArcFromPoint(pos.x(), pos.y())) emit RingArcClicked(this, arc);
}

void ZRingUI::SetSelectedArc(ZRingArc* selected) {
  for (int i = 0; i < painter.GetArcCount(); ++i) {
    ZRingArc* arc = painter.GetArc(i);
    arc->selected = arc == selected;
  }
  update();
}

}  // namespace penpanel
