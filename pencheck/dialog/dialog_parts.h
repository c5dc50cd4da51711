#pragma once
// Building blocks of the tool programs' skinned dialogs: the kit's resource
// path, text measurement, the left-aligned label and check-box factories,
// the scroll-bar skin and the text hook that passes control texts through
// the translation table.

#include "dui/ui_defs.h"

#include <QString>

namespace dui {
class CControlUI;
class CLabelUI;
class COptionUI;
class CPaintManagerUI;
}  // namespace dui

namespace tool_ui {

class CScrollBarUI;

// Where the skin pictures lie in the skin archive.
inline constexpr const char* kResourcePath = "Images/";
inline constexpr uint32_t kLeftLabelStyle = dui::DT_LEFT | dui::DT_VCENTER | dui::DT_SINGLELINE | dui::DT_END_ELLIPSIS;

// Width of `text` on one line in font `font` of the window; 0 for no text.
int MeasureTextWidth(dui::CPaintManagerUI& pm, const QString& text, int font);
dui::CLabelUI* CreateLeftLabel(const QString& name, const QString& text, int width, int height, dui::DWORD textColor,
                               int font);
// A 36 x 20 option drawn as a check box (white text, font 3).
dui::COptionUI* CreateCheckOption(const QString& name, const QString& text, const QString& group);
// The skin's thumb and track pictures, arrow buttons hidden; nothing for null.
void SkinScrollBar(CScrollBarUI* bar);
// The kit's text hook: edit controls keep their text, every other control
// shows the text in the current language.
QString TranslateControlText(dui::CControlUI* control, const QString& text);

}  // namespace tool_ui
