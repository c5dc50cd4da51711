#pragma once
// Looks both editors share: named colours, radio and check images on
// options, the framed field.

#include <QColor>
#include <QImage>
#include <QString>

namespace penpanel {

class ZButton;
class ZEditUI;
class ZOptionUI;
class ZVBoxUI;
class sProperty_UI;

QColor NamedColor(const char* name);
ZVBoxUI* NamedVBox(const QString& name);
// Fixes the box's height to its content's.
void FitHeight(ZVBoxUI* box);
// A skin image, decoded once per skin folder by the skin look-up.
QImage EditorSkinImage(const QString& name);
// Radio images at `dest` ("dest='-35,12,-11,36'").
void SetRadioImages(ZOptionUI* option, const QString& dest);
// "check2_*" images at `dest`.
void SetCheck2Images(ZOptionUI* option, const QString& dest);
// Transparent when selected, "SwitchOptHotBK" under the mouse, "Color_Norvi"
// text and border under the mouse, 1-pixel border.
void SetOptionColors(ZOptionUI* option);
// Inner padding 10, 5, 5, 5, corner radius 10, 1-pixel `border` ("Color_Norvi" under the mouse).
void SetFramedLook(sProperty_UI* control, const char* border);
// Keeps the edit's 19 x 19 clear button at (x, 14), moved left when the edit
// is narrower, so that it stays inside.
void PinClearButton(ZEditUI* edit, ZButton* button, int x);

}  // namespace penpanel
