#include "penpanel/widgets/qt_boxes.h"

#include "penpanel/widgets/control_ui.h"

namespace penpanel {
namespace {

ZControlUI* LineControl(QRgb color) {
  auto* line = new ZControlUI(nullptr);
  line->bkColor = QColor(qRed(color), qGreen(color), qBlue(color));
  return line;
}

}  // namespace

ZHBox::ZHBox() {
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);
}

void ZHBox::AddWidget(QWidget* widget) {
  if (fixedSize != 0 && widget->minimumHeight() == 0) widget->setFixedHeight(fixedSize);
  addWidget(widget, 0);
}

void ZHBox::AddVLine(QRgb color, int before, int after, int thickness) {
  addLayout(new ZVLine(color, before, after, thickness), 0);
}

void ZHBox::SetVisible(bool visible) { SetLayoutWidgetsVisible(this, visible); }

ZVBox::ZVBox() {
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);
}

void ZVBox::AddWidget(QWidget* widget) {
  if (fixedSize != 0 && widget->minimumWidth() == 0) widget->setFixedWidth(fixedSize);
  addWidget(widget, 0);
}

void ZVBox::AddHLine(QRgb color, int before, int after, int thickness) {
  addLayout(new ZHLine(color, before, after, thickness), 0);
}

void ZVBox::SetVisible(bool visible) { SetLayoutWidgetsVisible(this, visible); }

ZHLine::ZHLine(QRgb color, int before, int after, int thickness) {
  addSpacing(before);
  ZControlUI* line = LineControl(color);
  line->setFixedHeight(thickness > 0 ? thickness : 1);
  addWidget(line, 0);
  addSpacing(after);
}

ZVLine::ZVLine(QRgb color, int before, int after, int thickness) {
  addSpacing(before);
  ZControlUI* line = LineControl(color);
  line->setFixedWidth(thickness > 0 ? thickness : 1);
  addWidget(line, 0);
  addSpacing(after);
}

void SetLayoutWidgetsVisible(QLayout* layout, bool visible) {
  if (!layout) return;
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (QWidget* w = item->widget()) w->setVisible(visible);
    else if (QLayout* nested = item->layout()) SetLayoutWidgetsVisible(nested, visible);
  }
}

}  // namespace penpanel
