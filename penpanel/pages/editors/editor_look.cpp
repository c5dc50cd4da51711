#include "penpanel/pages/editors/editor_look.h"

#include "penpanel/base/color_table.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/skin_lookup.h"

namespace penpanel {

QColor NamedColor(const char* name) { return QColor::fromRgba(GetColor(name)); }

void SetRadioImages(ZOptionUI* option, const QString& dest) {
  option->SetNormalImageAttr(GetSkinImage("radio_normal.png"), dest);
  option->SetHotImageAttr(GetSkinImage("radio_normalhot.png"), dest);
  option->SetSelectedImageAttr(GetSkinImage("radio_selected.png"), dest);
  option->SetSelectedHotImageAttr(GetSkinImage("radio_selected.png"), dest);
}

void SetCheck2Images(ZOptionUI* option, const QString& dest) {
  option->SetNormalImageAttr(GetSkinImage("check2_normal.png"), dest);
  option->SetHotImageAttr(GetSkinImage("check2_normalhot.png"), dest);
  option->SetSelectedImageAttr(GetSkinImage("check2_selected.png"), dest);
  option->SetSelectedHotImageAttr(GetSkinImage("check2_selected.png"), dest);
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
