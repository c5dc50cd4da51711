#include "penpanel/widgets/scroll_bar_ui.h"

#include <QMouseEvent>
#include <QPainter>

namespace penpanel {

QColor& DefaultScrollThumbColor() { return TheControlDefaults().ScrollThumbColor(); }

ZScrollBarUI::ZScrollBarUI(int barKind, QWidget* parent) : ZControlUI(parent), kind(barKind) {
  setFocusPolicy(Qt::ClickFocus);
}

void ZScrollBarUI::ScrollByWheel(QWheelEvent* e, int step) {
  if (e->phase() == Qt::ScrollEnd) return;
  if (e->angleDelta().y() < 0) {
    if (m_Value < m_Range) SetValue(std::min(m_Range, m_Value + step), true);
  } else if (m_Value > 0) {
    SetValue(std::max(0, m_Value - step), true);
  }
  e->accept();
}

void ZScrollBarUI::SetValue(int value, bool notify) {
  if (value == m_Value) return;
  ApplyValue(value, notify);
}

void ZScrollBarUI::ApplyValue(int value, bool notify) {
  m_Value = std::max(0, std::min(value, m_Range));
  if (notify) emit ValueChanged(this, m_Value);
  update();
}

QRect ZScrollBarUI::CalcThumbRect() const {
  const int R = m_Range, W = width(), H = height();
  if (R <= 0) return {};
  if (kind == kVertical) {
    const int length = R < H ? std::max(H - R, 50) : 50;
    const int top = static_cast<int>(static_cast<long long>(H - length) * m_Value / R);
    return QRect((thumbInset.left + thumbInset.right) / 2, top, W - thumbInset.left - thumbInset.right, length);
  }
  int length, travel;
  if (R < W) {
    length = W - R;
    travel = R;
  } else {
    length = 20;
    travel = W - 20;
  }
  const int left = static_cast<int>(static_cast<long long>(travel) * m_Value / R);
  return QRect(left, (thumbInset.top + thumbInset.bottom) / 2, length, H - thumbInset.top - thumbInset.bottom);
}

void ZScrollBarUI::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintTo(&p);
  const QRect thumb = CalcThumbRect();
  m_PaintedThumb = thumb;
  if (thumb.isEmpty()) return;
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(thumbColor.isValid() ? thumbColor : DefaultScrollThumbColor());
  p.drawRoundedRect(thumb, std::max(0, thumbRadiusX), std::max(0, thumbRadiusY));
}

void ZScrollBarUI::mousePressEvent(QMouseEvent* e) {
  QWidget::mousePressEvent(e);
  setMouseTracking(true);
  m_PressPoint = e->pos();
  m_PressThumb = CalcThumbRect();
  m_Dragging = m_PressThumb.contains(e->pos());
}

void ZScrollBarUI::DragFrom(QPoint now, bool reverseVertical) {
  const QRect thumb = m_PressThumb;
  if (kind == kVertical) {
    const int length = thumb.height();
    int top = reverseVertical ? thumb.top() + m_PressPoint.y() - now.y() : now.y() + thumb.top() - m_PressPoint.y();
    top = std::min(top, (height() - 1) - length);
    const int travel = height() - length;
    if (travel <= 0) return;  // no travel: the value stays
    const int v = static_cast<int>(static_cast<long long>(m_Range) * std::max(0, top) / travel);
    if (v != m_Value) ApplyValue(v, true);
  } else {
    const int length = thumb.width();
    int left = now.x() + thumb.left() - m_PressPoint.x();
    left = std::min(left, width() - 1);
    const int travel = width() - length;
    if (travel <= 0) return;
    const int v = static_cast<int>(static_cast<long long>(m_Range) * std::max(0, left) / travel);
    if (v != m_Value) ApplyValue(v, true);
  }
}

void ZScrollBarUI::mouseMoveEvent(QMouseEvent* e) {
  if (m_Dragging) DragFrom(e->pos(), false);
}

void ZScrollBarUI::mouseReleaseEvent(QMouseEvent* e) {
  QWidget::mouseReleaseEvent(e);
  m_Dragging = false;
  setMouseTracking(false);
}

void ZScrollBarUI::wheelEvent(QWheelEvent* e) { QWidget::wheelEvent(e); }

void ZScrollBarUI::BeginDrag(QMouseEvent* e) {
  m_PressPoint = e->globalPos();
  m_PressThumb = CalcThumbRect();
  m_Dragging = true;
}

void ZScrollBarUI::DragTo(QMouseEvent* e) {
  if (m_Dragging) DragFrom(e->globalPos(), true);
}

void ZScrollBarUI::EndDrag() { m_Dragging = false; }

}  // namespace penpanel
