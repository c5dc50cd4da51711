/*
 * Scales a value against a maximum into a filled rectangle and paints it over the control's own
 * drawing. The horizontal class does all the painting; the vertical one only overrides FillRect.
 */
#include "penpanel/widgets/progress_bar.h"

#include "penpanel/widgets/image_attr.h"

#include <QPainter>

namespace penpanel {

ZHProgressBar::ZHProgressBar(QWidget* parent) : ZControlUI(parent) {}
ZHProgressBar::~ZHProgressBar() = default;

void ZHProgressBar::SetMax(unsigned max) {
  if (max != m_Max) m_Max = max;
}

void ZHProgressBar::SetValue(unsigned value) {
  if (value == m_Value) return;
  // Clamps to the current maximum, so raise the maximum first: with 10000 in force, 20000 is
  // stored as 10000.
  m_Value = std::min(value, m_Max);
  update();
}

void ZHProgressBar::SetImageFile(const QString& attr) { m_Image = LoadImageByAttr(attr, nullptr, nullptr, &imageCorner); }

QRect ZHProgressBar::FillRect() const {
  // A maximum of 0 fills nothing; the value may exceed a lowered maximum.
  if (m_Max == 0) return {};
  const long long inner = std::max(0, width() - inset.left - inset.right);
  // Multiplies before dividing, in 64 bits to avoid overflow: 196 inner pixels at 2500 of 10000
  // give 49.
  const long long w = inner * std::min(m_Value, m_Max) / m_Max;
  if (w <= 0) return {};
  return QRect(QPoint(inset.left, inset.top), QPoint(inset.left + int(w) - 1, height() - 1 - inset.bottom));
}

QRect ZVProgressBar::FillRect() const {
  if (m_Max == 0) return {};
  const long long inner = std::max(0, height() - inset.top - inset.bottom);
  const long long h = inner * std::min(m_Value, m_Max) / m_Max;
  if (h <= 0) return {};
  const int bottom = height() - 1 - inset.bottom;
  return QRect(QPoint(inset.left, bottom - int(h) + 1), QPoint(width() - 1 - inset.right, bottom));
}

void ZHProgressBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintTo(&p);
  const QRect fill = FillRect();
  if (fill.isEmpty()) return;
  // An image wins over the colour; a colour value of 0 means no fill.
  if (m_Image && !m_Image->isNull()) {
    DrawImageInto(&p, fill, *m_Image, imageCorner);
  } else if (m_FillColor != 0) {
    p.fillRect(fill, QColor(qRed(m_FillColor), qGreen(m_FillColor), qBlue(m_FillColor)));
  }
}

}  // namespace penpanel
