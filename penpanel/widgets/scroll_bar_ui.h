#pragma once
// The kit's thin rounded scroll bar (boxes and lists), which also drives the
// pages' drag-scrolling of their content.

#include "penpanel/widgets/control_ui.h"

#include <QColor>
#include <QRect>

namespace penpanel {

// rgb(210, 213, 218); start-up sets rgb(68, 68, 72) for the dark skin.
QColor& DefaultScrollThumbColor();

class ZScrollBarUI : public ZControlUI {
  Q_OBJECT
 public:
  static constexpr int kHorizontal = 1;
  static constexpr int kVertical = 2;

  ZScrollBarUI(int kind, QWidget* parent);
  QString GetClassName() const override { return "ZScrollBarUI"; }

  void SetValue(int value, bool notify);
  void ApplyValue(int value, bool notify);
  int GetValue() const { return m_Value; }
  // The owner sets the range; negative ranges count as 0.
  void SetRange(int range) { m_Range = std::max(range, 0); }
  int GetRange() const { return m_Range; }
  QRect CalcThumbRect() const;  // inclusive; empty for a range of 0
  // A wheel notch moves the value `step` within 0..range, notifying, and takes
  // the event; the end of a scroll gesture is left alone.
  void ScrollByWheel(QWheelEvent* e, int step);

  void BeginDrag(QMouseEvent* e);
  void DragTo(QMouseEvent* e);
  void EndDrag();

  int kind;
  Edges thumbInset{2, 2, 2, 2};
  int thumbRadiusX = 3;
  int thumbRadiusY = 3;
  QColor thumbColor;  // invalid: DefaultScrollThumbColor
  bool keepSpace = false;

 signals:
  void ValueChanged(ZScrollBarUI* bar, int value);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void DragFrom(QPoint now, bool reverseVertical);

  int m_Range = 0;
  int m_Value = 0;
  bool m_Dragging = false;
  QPoint m_PressPoint;
  QRect m_PressThumb;
  QRect m_PaintedThumb;
};

}  // namespace penpanel
