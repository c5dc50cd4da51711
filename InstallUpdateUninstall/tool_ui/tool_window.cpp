/*
 * Supplies the building blocks of the tool windows: colours, root layout, picture and progress
 * rows, hit testing, skin loading and message boxes. The builder functions allocate controls and
 * hand them to a parent container or return them for the caller to add. The functions keep no
 * state of their own except the resource module's name, which has to be set before a window loads
 * its skin. Text measuring and the progress rows use the paint manager's fonts, so these must be
 * registered first.
 */
#include "InstallUpdateUninstall/tool_ui/tool_window.h"

#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "InstallUpdateUninstall/common/translation.h"
#include "dui/control.h"
#include "dui/label.h"
#include "dui/render.h"
#include "foundation/buffer.h"
#include "foundation/json_helpers.h"
#include "foundation/setting_file.h"

#include <QMessageBox>



namespace tool_ui {

std::string UserSettingPath() {
  return tools::GetLocalAppDataDir() + "/" + tools::GetBrandName() + "/data/Setting.json";
}

int LoadSkinSetting() {
  namespace sf = foundation::setting_file;
  Json::Value root;
  tools::LoadUserSetting(tool_ui::UserSettingPath(), root);
  return sf::Read(root, sf::kSkin);
}

// The values are matched to SkinColors by position: window, border, text, failure text, progress
// track. Reordering the struct's fields would silently swap colours.
SkinColors ColorsFor(bool dark) {
  if (dark) return {0xff434345, 0xff232323, 0xffffffff, 0xff969899, 0xff69696a};
  return {0xffebeff7, 0xffaaaaaa, 0xff7c7f81, 0xff7c7f81, 0xffffffff};
}

dui::CVerticalLayoutUI* BuildRootLayout(const SkinColors& colors, const QString& skinFolder, const QString& closeName,
                                        const QString& closeTip) {
  auto* root = new dui::CVerticalLayoutUI;
  root->SetBkColor(colors.windowBk);
  // The inset of 1 equals the border's width and keeps child controls from painting over it.
  root->SetInset(QMargins(1, 1, 1, 1));
  root->SetBorderSize(1);
  root->SetBorderColor(colors.border);
  auto* title = new dui::CHorizontalLayoutUI;
  title->SetFixedHeight(kTitleBarHeight);
  // An unsized control takes the spare width and pushes the close button to the right edge.
  title->Add(new dui::CControlUI);
  auto* close = new dui::CButtonUI;
  // Click handlers recognise the button by this name, so it must equal the one the window compares
  // with.
  close->SetName(closeName);
  close->SetFixedWidth(kCloseButtonWidth);
  close->SetFixedHeight(kTitleBarHeight);
  close->SetNormalImage(skinFolder + "close_normal.png");
  close->SetHotImage(skinFolder + "close_hot.png");
  close->SetToolTip(closeTip);
  title->Add(close);
  root->Add(title);
  return root;
}

// Zero leaves that direction unsized, so it stretches: Space(0, 10) is a gap 10 high, Space(32)
// one 32 wide, and Space() takes up whatever is left.
dui::CControlUI* Space(int width, int height) {
  auto* c = new dui::CControlUI;
  if (width) c->SetFixedWidth(width);
  if (height) c->SetFixedHeight(height);
  return c;
}

dui::ZHorizontalBox* PictureRow(const QString& image) {
  auto* row = new dui::ZHorizontalBox;
  row->SetFixedHeight(120);
  // Equal stretches on both sides centre the picture.
  row->Add(Space());
  auto* pic = new dui::ZControlUI;
  pic->SetFixedWidth(200);
  pic->SetFixedHeight(120);
  pic->SetBkImage(image);
  row->Add(pic);
  row->Add(Space());
  return row;
}

// Appends three children to `box`: the text row, a gap and the bar row, 24 + 10 + 15 = 49 pixels
// high together. The rate label and the bar get names because the progress code looks them up
// later.
void AddProgressRows(dui::CContainerUI& box, dui::CPaintManagerUI& pm, const QString& text, const char* rateName,
                     const char* barName, int font, dui::DWORD textColor, dui::DWORD trackColor) {
  constexpr int kSideSpace = 32;
  auto* rateRow = new dui::ZHorizontalBox;
  rateRow->SetFixedHeight(24);
  rateRow->Add(Space(kSideSpace));
  auto* label = dui::CreateLabel("", text, 0, 0, textColor, font);
  label->SetTextStyle(dui::DT_SINGLELINE | dui::DT_VCENTER);
  // Fixing the label at its measured width plus 10 puts the percentage right behind the text. The
  // measuring font must be the label's own, or the text could be cut off.
  label->SetFixedWidth(TextWidth(pm, font, text) + 10);
  rateRow->Add(label);
  auto* rate = dui::CreateLabel(rateName, "0", 0, 0, textColor, font);
  rate->SetTextStyle(dui::DT_SINGLELINE | dui::DT_VCENTER);
  rateRow->Add(rate);
  box.Add(rateRow);
  box.Add(Space(0, 10));

  auto* barRow = new dui::ZHorizontalBox;
  barRow->SetFixedHeight(15);
  barRow->Add(Space(kSideSpace));
  auto* bar = new dui::ZProgress;
  bar->SetName(barName);
  // With a maximum of 100, callers pass percentages to SetValue.
  bar->SetMaxValue(100);
  bar->SetFixedHeight(15);
  bar->GetBackControl()->SetBkColor(trackColor);
  bar->GetBackControl()->SetBorderRound(QSize(3, 3));
  bar->GetForeControl()->SetBkColor(kProgressFill);
  bar->GetForeControl()->SetBorderRound(QSize(3, 3));
  barRow->Add(bar);
  barRow->Add(Space(kSideSpace));
  box.Add(barRow);
}

// `pt` is in client coordinates. Left, top and right of the caption are distances from the
// window's edges, but bottom is counted from the top: with margins (0, 0, 0, 320) in a 480 x 320
// window the whole area is caption, up to point (479, 319).
dui::LRESULT ToolHitTest(dui::CPaintManagerUI& pm, const QPoint& pt, const QSize& client) {
  const QMargins caption = pm.GetCaptionRect();
  const bool inCaption = pt.x() >= caption.left() && pt.x() < client.width() - caption.right() &&
                         pt.y() >= caption.top() && pt.y() < caption.bottom();
  if (!inCaption) return dui::HTCLIENT;
  dui::CControlUI* c = pm.FindControl(pt);
  if (!c) return dui::HTCLIENT;
  const QString cls = c->GetClass();
  // Class names are compared exactly. A new kind of clickable control must be added here,
  // otherwise pressing it drags the window.
  if (cls == "ButtonUI" || cls == "OptionUI" || cls == "TextUI" || cls == "EditUI") return dui::HTCLIENT;
  return dui::HTCAPTION;
}

namespace {
std::string g_resourceModule;
}

void SetResourceModule(const std::string& module) { g_resourceModule = module; }

QByteArray LoadSkinResource(int id) {
  foundation::ZBuffer buf;
  // A result of zero or less counts as missing and gives an empty array.
  if (tools::LoadResourceToBuffer(g_resourceModule, kSkinResourceType, id, buf) <= 0) return {};
  // This constructor copies the bytes, so the result stays valid after `buf` is destroyed.
  return QByteArray(reinterpret_cast<const char*>(buf.Data()), static_cast<int>(buf.Size()));
}

int TextWidth(dui::CPaintManagerUI& pm, int font, const QString& text) {
  return dui::CRenderEngine::MeasureText(pm.GetFont(font), text).width();
}

// Blocks in its own event loop until answered. Enter means OK by default, while Escape or closing
// the box counts as Cancel and returns false.
bool AskOkCancel(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Ok);
  return box.exec() == QMessageBox::Ok;
}

void ShowError(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
  box.exec();
}

// The source text itself is the lookup key, so changing a literal at a call also changes what is
// looked up.
QString Tr(const char* source) { return QString::fromStdString(tools::TranslateText(source)); }

}  // namespace tool_ui
