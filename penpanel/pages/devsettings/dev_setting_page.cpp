#include "penpanel/pages/devsettings/dev_setting_page.h"

#include <QPointer>

namespace penpanel {

namespace {
QPointer<ZDevSettingPage>& Instance() {
  static QPointer<ZDevSettingPage> instance;
  return instance;
}
}  // namespace

ZDevSettingPage::ZDevSettingPage() : ZControlUI(nullptr) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  setWindowFlags(windowFlags() | Qt::Popup | Qt::FramelessWindowHint);
  setFixedSize(370, 578);
}

ZDevSettingPage::~ZDevSettingPage() { ICmdMsgHandler::Unregister(this); }

ZDevSettingPage* ZDevSettingPage::GetInstance() {
  if (!Instance()) Instance() = new ZDevSettingPage();
  return Instance();
}

ZDevSettingPage* ZDevSettingPage::Existing() { return Instance(); }

void ZDevSettingPage::ShowPage() { show(); }
void ZDevSettingPage::OnCmdMsg(QString, const CmdMsgParam&) {}
bool ZDevSettingPage::eventFilter(QObject* watched, QEvent* event) { return ZControlUI::eventFilter(watched, event); }
void ZDevSettingPage::ExportBackup() {}
void ZDevSettingPage::ImportBackup() {}
void ZDevSettingPage::RestoreDefault() {}
void ZDevSettingPage::OnClicked(ZButton*) {}
void ZDevSettingPage::OnSelectChanged(ZOptionUI*) {}
void ZDevSettingPage::OnValueChanged(ZSliderUI*, int) {}

}  // namespace penpanel
