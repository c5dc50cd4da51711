#include "penpanel/pages/vkeyboard/ring_ui.h"

#include <QPainter>

namespace penpanel {

ZRingUI::ZRingUI(int thickness, QWidget* parent) : ZControlUI(parent) { painter.thickness = thickness; }

void ZRingUI::UpdateHoverState(bool) {}
void ZRingUI::SetSelectedArc(ZRingArc*) {}
ZRingArc* ZRingUI::ArcAt(int x, int y) { return painter.ArcFromPoint(x, y); }
ZRingArc* ZRingUI::UpdateHotArc(const QPoint&) { return nullptr; }
void ZRingUI::ClickArcAt(const QPoint&) {}
void ZRingUI::paintEvent(QPaintEvent* e) { ZControlUI::paintEvent(e); }
void ZRingUI::enterEvent(QEvent* e) { ZControlUI::enterEvent(e); }
void ZRingUI::leaveEvent(QEvent* e) { ZControlUI::leaveEvent(e); }
void ZRingUI::mouseMoveEvent(QMouseEvent* e) { QWidget::mouseMoveEvent(e); }
void ZRingUI::mousePressEvent(QMouseEvent* e) { ZControlUI::mousePressEvent(e); }
void ZRingUI::mouseReleaseEvent(QMouseEvent* e) { QWidget::mouseReleaseEvent(e); }

}  // namespace penpanel
