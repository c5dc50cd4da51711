#pragma once
// Labels (paint their record only) and buttons (turn presses into signals),
// with the factories pages build them with.

#include "penpanel/widgets/control_ui.h"

#include <QImage>

#include <memory>

namespace penpanel {

class ZLabelUI : public ZControlUI {
  Q_OBJECT
 public:
  explicit ZLabelUI(QWidget* parent = nullptr);
  QString GetClassName() const override { return "ZLabelUI"; }

 protected:
  void paintEvent(QPaintEvent* e) override;
};

class ZButton : public ZControlUI {
  Q_OBJECT
 public:
  explicit ZButton(QWidget* parent = nullptr);
  QString GetClassName() const override { return "ZButton"; }

  // False: the press clicks; true: the release clicks (wherever it is).
  bool clickOnRelease = false;

 signals:
  void clicked();
  void Clicked(ZButton* button);
  void DoubleClicked(ZButton* button);

 public slots:
  void OnClicked();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
};

// Parentless controls; a width or height of 0 or below stays free.
ZLabelUI* CreateLabel(const QString& name, const QString& text, QRgb textColor, int fontIndex, int width, int height);
ZButton* CreateButton(const QString& name, const QString& text, QRgb textColor, int fontIndex, int width, int height);
ZButton* CreateImageButton(const QString& name, std::unique_ptr<QImage> image, int width, int height);

// The opaque colour of a QRgb value (its alpha byte ignored).
inline QColor OpaqueColor(QRgb rgb) { return QColor(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

}  // namespace penpanel
