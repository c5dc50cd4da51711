#pragma once
// Thin wrappers of Qt's own box layouts (margin and spacing 0) and the
// separator-line layouts built on them.

#include <QHBoxLayout>
#include <QRgb>
#include <QVBoxLayout>

namespace penpanel {

class ZHBox : public QHBoxLayout {
 public:
  ZHBox();
  // Widgets without a minimum height get `fixedSize` as their height.
  void AddWidget(QWidget* widget);
  void AddLayout(QLayout* layout) { addLayout(layout, 0); }
  void AddVLine(QRgb color, int before, int after, int thickness);
  void SetVisible(bool visible);

  int fixedSize = 0;
};

class ZVBox : public QVBoxLayout {
 public:
  ZVBox();
  // Widgets without a minimum width get `fixedSize` as their width.
  void AddWidget(QWidget* widget);
  void AddLayout(QLayout* layout) { addLayout(layout, 0); }
  void AddHLine(QRgb color, int before, int after, int thickness);
  void SetVisible(bool visible);

  int fixedSize = 0;
};

class ZHLine : public ZHBox {
 public:
  ZHLine(QRgb color, int before, int after, int thickness);
};

class ZVLine : public ZVBox {
 public:
  ZVLine(QRgb color, int before, int after, int thickness);
};

// setVisible on every widget of the layout and its nested layouts.
void SetLayoutWidgetsVisible(QLayout* layout, bool visible);

}  // namespace penpanel
