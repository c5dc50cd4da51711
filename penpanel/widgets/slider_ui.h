#pragma once
// The kit's slider: a filled track, a thumb image or circle, optional ticks.

#include "penpanel/widgets/control_ui.h"

#include <QImage>
#include <QRect>

#include <memory>

namespace penpanel {

class ZSliderUI : public ZControlUI {
  Q_OBJECT
 public:
  static constexpr int kVertical = 2;

  ZSliderUI(int orientation, bool roundToNearest, QWidget* parent = nullptr);
  ~ZSliderUI() override;
  QString GetClassName() const override { return "ZSliderUI"; }

  void SetValue(int value, bool notify);
  void ApplyValue(int value, bool notify);
  int GetValue() const { return value; }
  void SetThumbImage(std::unique_ptr<QImage> image) { thumbImage = std::move(image); }
  void SetThumbHotImage(std::unique_ptr<QImage> image) { thumbHotImage = std::move(image); }
  void SetTrackImage(std::unique_ptr<QImage> image) { trackImage = std::move(image); }
  void SetTrackImageFile(const QString& attr);
  void SetThumbImageFile(const QString& attr);
  void SetThumbHotImageFile(const QString& attr);

  struct Rects {
    QRect track, filled, thumb;  // inclusive
  };
  Rects CalcRects();
  int ValueFromPoint(QPointF pos) const;

  int orientation;
  Edges trackInset;
  Edges trackCorner;
  QColor trackColor{Qt::transparent};
  QColor trackHotColor{Qt::transparent};
  std::unique_ptr<QImage> trackImage;
  QRgb thumbColor = 0;  // 0: no thumb circle
  std::unique_ptr<QImage> thumbImage, thumbHotImage;
  int thumbWidth = 10;
  int thumbHeight = 10;
  int maximum = 100;
  int minimum = 0;
  int value = -1;  // clamped at the first paint
  int tickCount = 0;
  bool quietDrag = false;

 signals:
  void ValueChanged(ZSliderUI* slider, int value);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void PaintDisabled(QPainter& p, const Rects& r);
  void PaintTicks(QPainter& p, const Rects& r, QRgb fill, bool allFill);
  int Span() const { return maximum - minimum; }

  bool m_Dragging = false;
  bool m_RoundToNearest;
};

void SetSliderValueByName(QWidget* parent, const QString& name, int value, bool notify);

}  // namespace penpanel
