#include "penpanel/pages/editors/editor_look.h"

#include "penpanel/base/color_table.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/edit_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/skin_lookup.h"

#include <QEvent>

#include <algorithm>

namespace penpanel {
namespace {

constexpr int kClearSize = 19;
constexpr int kClearTop = 14;
constexpr int kClearRightRoom = 10;

class ClearButtonPin : public QObject {
 public:
  ClearButtonPin(ZEditUI* edit, ZButton* button, int x) : QObject(edit), m_Edit(edit), m_Button(button), m_X(x) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == m_Edit && e->type() == QEvent::Resize) {
      const int x = std::min(m_X, m_Edit->width() - kClearSize - kClearRightRoom);
      m_Button->setGeometry(x, kClearTop, kClearSize, kClearSize);
    }
    return false;
  }

 private:
  ZEditUI* m_Edit;
  ZButton* m_Button;
  int m_X;
};

}  // namespace

QColor NamedColor(const char* name) { return QColor::fromRgba(GetColor(name)); }

ZVBoxUI* NamedVBox(const QString& name) {
  auto* box = new ZVBoxUI();
  box->setObjectName(name);
  return box;
}

void FitHeight(ZVBoxUI* box) { box->setFixedHeight(box->GetContentHeight()); }

QImage EditorSkinImage(const QString& name) { return CachedSkinImage(name); }

void SetRadioImages(ZOptionUI* option, const QString& dest) {
  option->SetNormalImageAttr(EditorSkinImage("radio_normal.png"), dest);
  option->SetHotImageAttr(EditorSkinImage("radio_normalhot.png"), dest);
  option->SetSelectedImageAttr(EditorSkinImage("radio_selected.png"), dest);
  option->SetSelectedHotImageAttr(EditorSkinImage("radio_selected.png"), dest);
}

void SetCheck2Images(ZOptionUI* option, const QString& dest) {
  option->SetNormalImageAttr(EditorSkinImage("check2_normal.png"), dest);
  option->SetHotImageAttr(EditorSkinImage("check2_normalhot.png"), dest);
  option->SetSelectedImageAttr(EditorSkinImage("check2_selected.png"), dest);
  option->SetSelectedHotImageAttr(EditorSkinImage("check2_selected.png"), dest);
}

void SetOptionColors(ZOptionUI* option) {
  option->selectedBkColor = Qt::transparent;
  option->hotBkColor = NamedColor("SwitchOptHotBK");
  option->selectedHotBkColor = NamedColor("SwitchOptHotBK");
  option->hotTextColor = NamedColor("Color_Norvi");
  option->selectedHotTextColor = NamedColor("Color_Norvi");
  option->hotBorderColor = NamedColor("Color_Norvi");
  option->borderWidth = {1, 1, 1, 1};
}

void SetFramedLook(sProperty_UI* control, const char* border) {
  control->radiusX = control->radiusY = 10;
  control->borderWidth = {1, 1, 1, 1};
  control->borderColor = NamedColor(border);
  control->hotBorderColor = NamedColor("Color_Norvi");
}

}  // namespace penpanel

namespace penpanel {

void PinClearButton(ZEditUI* edit, ZButton* button, int x) {
  button->setGeometry(x, kClearTop, kClearSize, kClearSize);
  edit->installEventFilter(new ClearButtonPin(edit, button, x));
}

}  // namespace penpanel
