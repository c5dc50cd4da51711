#pragma once
// Horizontal (filled from the left) and vertical (filled from the bottom)
// progress bars.

#include "penpanel/widgets/control_ui.h"

#include <QImage>

#include <memory>

namespace penpanel {

class ZHProgressBar : public ZControlUI {
  Q_OBJECT
 public:
  explicit ZHProgressBar(QWidget* parent = nullptr);
  ~ZHProgressBar() override;
  QString GetClassName() const override { return "ZHProgressBar"; }

  void SetMax(unsigned max);
  void SetValue(unsigned value);
  unsigned GetValue() const { return m_Value; }
  void SetFillColor(QRgb color) { m_FillColor = color; }
  void SetImage(std::unique_ptr<QImage> image) { m_Image = std::move(image); }
  void SetImageFile(const QString& attr);

  Edges inset;
  Edges imageCorner;

 protected:
  void paintEvent(QPaintEvent* e) override;
  // The filled rectangle (inclusive); empty when nothing is filled.
  virtual QRect FillRect() const;
  unsigned m_Max = 10000;
  unsigned m_Value = 0;

 private:
  QRgb m_FillColor = 0;
  std::unique_ptr<QImage> m_Image;
};

class ZVProgressBar : public ZHProgressBar {
  Q_OBJECT
 public:
  explicit ZVProgressBar(QWidget* parent = nullptr) : ZHProgressBar(parent) {}
  QString GetClassName() const override { return "ZVProgressBar"; }

 protected:
  QRect FillRect() const override;
};

}  // namespace penpanel
