#include "InstallUpdateUninstall/tool_ui/tool_window.h"

#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/common/sys_helpers.h"
#include "InstallUpdateUninstall/common/translation.h"
#include "dui/control.h"
#include "dui/label.h"
#include "dui/render.h"
#include "foundation/buffer.h"
#include "foundation/json_util.h"

#include <QMessageBox>

#include <json/reader.h>

#include <fstream>
#include <sstream>

namespace tool_ui {

std::string UserSettingPath() {
  return tools::GetLocalAppDataDir() + "/" + tools::GetBrandName() + "/data/Setting.json";
}

int LoadSkinSetting() {
  std::ifstream in(UserSettingPath(), std::ios::binary);
  if (!in) return 0;
  std::stringstream ss;
  ss << in.rdbuf();
  Json::Value root;
  Json::CharReaderBuilder b;
  std::string errors;
  std::istringstream text(ss.str());
  if (!Json::parseFromStream(b, text, &root, &errors) || !root.isObject()) return 0;
  const Json::Value& skin = root["Skin"];
  return skin.isInt() ? skin.asInt() : 0;
}

SkinColors ColorsFor(bool dark) {
  if (dark) return {0xff434345, 0xff232323, 0xffffffff, 0xff969899, 0xff69696a};
  return {0xffebeff7, 0xffaaaaaa, 0xff7c7f81, 0xff7c7f81, 0xffffffff};
}

dui::CVerticalLayoutUI* BuildRootLayout(const SkinColors& colors, const QString& skinFolder, const QString& closeName,
                                        const QString& closeTip) {
  auto* root = new dui::CVerticalLayoutUI;
  root->SetBkColor(colors.windowBk);
  root->SetInset(QMargins(1, 1, 1, 1));
  root->SetBorderSize(1);
  root->SetBorderColor(colors.border);
  auto* title = new dui::CHorizontalLayoutUI;
  title->SetFixedHeight(kTitleBarHeight);
  title->Add(new dui::CControlUI);
  auto* close = new dui::CButtonUI;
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

dui::LRESULT ToolHitTest(dui::CPaintManagerUI& pm, const QPoint& pt, const QSize& client) {
  const QMargins caption = pm.GetCaptionRect();
  const bool inCaption = pt.x() >= caption.left() && pt.x() < client.width() - caption.right() &&
                         pt.y() >= caption.top() && pt.y() < caption.bottom();
  if (!inCaption) return dui::HTCLIENT;
  dui::CControlUI* c = pm.FindControl(pt);
  if (!c) return dui::HTCLIENT;
  const QString cls = c->GetClass();
  if (cls == "ButtonUI" || cls == "OptionUI" || cls == "TextUI" || cls == "EditUI") return dui::HTCLIENT;
  return dui::HTCAPTION;
}

namespace {
std::string g_resourceModule;
}

void SetResourceModule(const std::string& module) { g_resourceModule = module; }

QByteArray LoadSkinResource(int id) {
  foundation::ZBuffer buf;
  if (tools::LoadResourceToBuffer(g_resourceModule, kSkinResourceType, id, buf) <= 0) return {};
  return QByteArray(reinterpret_cast<const char*>(buf.Data()), static_cast<int>(buf.Size()));
}

int TextWidth(dui::CPaintManagerUI& pm, int font, const QString& text) {
  return dui::CRenderEngine::MeasureText(pm.GetFont(font), text).width();
}

bool AskOkCancel(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Ok);
  return box.exec() == QMessageBox::Ok;
}

void ShowError(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
  box.exec();
}

QString Tr(const char* source) { return QString::fromStdString(tools::TranslateText(source)); }

}  // namespace tool_ui
