#include "pencheck/dialog/dialog_parts.h"

#include "InstallUpdateUninstall/common/translation.h"
#include "dui/label.h"
#include "dui/paint_manager.h"
#include "dui/render.h"
#include "dui/tool_controls.h"
#include "pencheck/dialog/scroll_list.h"

namespace tool_ui {

int MeasureTextWidth(dui::CPaintManagerUI& pm, const QString& text, int font) {
  if (text.isEmpty()) return 0;
  return dui::CRenderEngine::MeasureText(pm.GetFont(font), text).width();
}

dui::CLabelUI* CreateLeftLabel(const QString& name, const QString& text, int width, int height, dui::DWORD textColor,
                               int font) {
  dui::CLabelUI* label = dui::CreateLabel(name, text, width, height, textColor, font);
  label->SetTextStyle(kLeftLabelStyle);
  return label;
}

dui::COptionUI* CreateCheckOption(const QString& name, const QString& text, const QString& group) {
  dui::COptionUI* option = dui::CreateOption(name, text, 36, 20, group, 0xffffffff, 3);
  option->SetSelectedBkColor(0);
  option->SetNormalImage(QString(kResourcePath) + "UI/check_normal.png");
  option->SetSelectedImage(QString(kResourcePath) + "UI/check_selected.png");
  return option;
}

void SkinScrollBar(CScrollBarUI* bar) {
  if (!bar) return;
  const QString thumb = QString(kResourcePath) + "App/ScrollBar/scrollnor.png";
  const QString track = QString(kResourcePath) + "App/ScrollBar/scroll_bk.png";
  bar->SetAttribute("thumbnormalimage", QString("file='%1' source='0,0,15,46' corner='5,10,5,10'").arg(thumb));
  bar->SetAttribute("thumbhotimage", QString("file='%1' source='0,46,15,92' corner='5,10,5,10'").arg(thumb));
  bar->SetAttribute("thumbpushedimage", QString("file='%1' source='0,92,15,138' corner='5,10,5,10'").arg(thumb));
  bar->SetAttribute("bknormalimage", QString("file='%1' source='0,0,15,10' corner='2,2,2,2'").arg(track));
  bar->SetAttribute("bkhotimage", QString("file='%1' source='0,10,15,20' corner='2,2,2,2'").arg(track));
  bar->SetAttribute("bkpushedimage", QString("file='%1' source='0,10,15,20' corner='2,2,2,2'").arg(track));
  bar->SetAttribute("showbutton1", "false");
  bar->SetAttribute("showbutton2", "false");
}

QString TranslateControlText(dui::CControlUI* control, const QString& text) {
  if (control && control->GetClass() == "EditUI") return text;
  return QString::fromStdString(tools::TranslateText(text.toStdString()));
}

}  // namespace tool_ui
