#include "penpanel/widgets/slider_ui.h"

#include "penpanel/widgets/image_attr.h"
#include "penpanel/widgets/paint_helpers.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace penpanel {

ZSliderUI::ZSliderUI(int orient, bool roundToNearest, QWidget* parent)
    : ZControlUI(parent), orientation(orient), m_RoundToNearest(roundToNearest) {
  setFocusPolicy(Qt::ClickFocus);
}

ZSliderUI::~ZSliderUI() = default;

void ZSliderUI::SetValue(int v, bool notify) {
  if (v == value) return;
  ApplyValue(v, notify);
}

void ZSliderUI::ApplyValue(int v, bool notify) {
  value = v;
  if (value > maximum) value = maximum;
  if (value < minimum) value = minimum;
  if (notify) emit ValueChanged(this, value);
  update();
}

void ZSliderUI::SetTrackImageFile(const QString& attr) { trackImage = LoadImageByAttr(attr, nullptr, nullptr, nullptr); }
void ZSliderUI::SetThumbImageFile(const QString& attr) { thumbImage = LoadImageByAttr(attr, nullptr, nullptr, nullptr); }
void ZSliderUI::SetThumbHotImageFile(const QString& attr) {
  thumbHotImage = LoadImageByAttr(attr, nullptr, nullptr, nullptr);
}

ZSliderUI::Rects ZSliderUI::CalcRects() {
  Rects r;
  r.track = QRect(QPoint(trackInset.left, trackInset.top),
                  QPoint(width() - 1 - trackInset.right, height() - 1 - trackInset.bottom));
  const bool vertical = orientation == kVertical;
  const long long L = vertical ? r.track.height() : r.track.width();
  value = std::max(minimum, std::min(value, maximum));
  // A zero or negative span places the thumb at the start.
  const long long span = Span();
  const long long offset = span > 0 ? L * (value - minimum) / span : 0;
  QPoint centre;
  if (!vertical) {
    const int pos = static_cast<int>(r.track.left() + offset - 1);
    r.filled = QRect(r.track.topLeft(), QPoint(pos, r.track.bottom()));
    centre = QPoint(pos, (r.track.top() + r.track.bottom()) / 2);
  } else {
    const int pos = static_cast<int>(r.track.bottom() - offset);
    r.filled = QRect(QPoint(r.track.left(), pos), r.track.bottomRight());
    centre = QPoint((r.track.left() + r.track.right()) / 2, pos);
  }
  r.thumb = QRect(QPoint(centre.x() - thumbWidth / 2, centre.y() - thumbHeight / 2),
                  QPoint(centre.x() + thumbWidth / 2 - 1, centre.y() + thumbHeight / 2 - 1));
  return r;
}

int ZSliderUI::ValueFromPoint(QPointF pos) const {
  const int x = std::max(0, std::min(static_cast<int>(std::lround(pos.x())), width() - 1));
  const int y = std::max(0, std::min(static_cast<int>(std::lround(pos.y())), height() - 1));
  const QRect track(QPoint(trackInset.left, trackInset.top),
                    QPoint(width() - 1 - trackInset.right, height() - 1 - trackInset.bottom));
  const bool vertical = orientation == kVertical;
  const int L = vertical ? track.height() : track.width();
  if (L <= 0) return minimum;
  const double f = vertical ? double(track.bottom() - y) / L : double(x - track.left()) / L;
  double v = f * (maximum - minimum) + minimum;
  if (m_RoundToNearest) v += 0.5;
  int iv = static_cast<int>(v);
  if (iv > maximum) iv = maximum;
  if (iv < minimum) iv = minimum;
  return iv;
}

void ZSliderUI::mousePressEvent(QMouseEvent* e) {
  QWidget::mousePressEvent(e);
  setMouseTracking(true);
  m_Dragging = CalcRects().thumb.contains(e->pos());
}

void ZSliderUI::mouseMoveEvent(QMouseEvent* e) {
  if (!m_Dragging) return;
  const int v = ValueFromPoint(e->localPos());
  if (v != value) ApplyValue(v, !quietDrag);
}

void ZSliderUI::mouseReleaseEvent(QMouseEvent* e) {
  QWidget::mouseReleaseEvent(e);
  setMouseTracking(false);
  m_Dragging = false;
  value = ValueFromPoint(e->localPos());
  update();
  emit ValueChanged(this, value);
}

void ZSliderUI::PaintTicks(QPainter& p, const Rects& r, QRgb fill, bool allFill) {
  if (tickCount <= 0) return;
  const int L = orientation == kVertical ? r.track.height() : r.track.width();
  const int step = L / tickCount;
  int rest = L % tickCount;
  const QRgb beyond = bkColor.rgb();
  auto tick = [&](int x) {
    const bool inFill = allFill || (x >= r.filled.left() && x <= r.filled.right());
    DrawLine(&p, x, r.track.top() - 3, x, r.track.bottom() + 3, inFill ? fill : beyond, 2, Qt::SolidLine, false);
  };
  if (step <= 0) return;
  for (int x = r.track.left(); x <= r.track.right();) {
    tick(x);
    x += step + (rest > 0 ? 1 : 0);
    if (rest > 0) --rest;
  }
  tick(r.track.right());
}

void ZSliderUI::PaintDisabled(QPainter& p, const Rects& r) {
  p.fillRect(r.filled, extraColor);
  PaintTicks(p, r, extraColor.rgb(), true);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(extraColor);
  p.drawEllipse(QRectF(r.thumb.left(), r.thumb.top(), r.thumb.width(), r.thumb.height()));
  p.restore();
}

void ZSliderUI::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintTo(&p);
  const Rects r = CalcRects();
  if (!isEnabled() && extraColor.isValid()) {
    PaintDisabled(p, r);
    return;
  }
  const bool hot = state == 1;
  if (trackImage && !trackImage->isNull()) {
    DrawImageInto(&p, r.filled, *trackImage, trackCorner);
  } else if (trackColor.isValid()) {
    const QColor fill = hot && trackHotColor.isValid() ? trackHotColor : trackColor;
    if (r.filled.width() > 0 && r.filled.height() > 0) p.fillRect(r.filled, fill);
    PaintTicks(p, r, fill.rgb(), false);
  }
  const QImage* thumb = hot && thumbHotImage ? thumbHotImage.get() : thumbImage.get();
  const QRectF target(r.thumb.left(), r.thumb.top(), r.thumb.width(), r.thumb.height());
  if (thumb && !thumb->isNull()) {
    p.drawImage(target, *thumb);
  } else if (thumbColor != 0) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(qRed(thumbColor), qGreen(thumbColor), qBlue(thumbColor)));
    p.drawEllipse(target);
  }
}

void SetSliderValueByName(QWidget* parent, const QString& name, int v, bool notify) {
  if (!parent) return;
  if (auto* slider = parent->findChild<ZSliderUI*>(name)) slider->SetValue(v, notify);
}

}  // namespace penpanel
