#include "penpanel/pages/devsettings/senior_setting_page.h"

#include <QPointer>

namespace penpanel {

namespace {
QPointer<ZSeniorSettingPage>& Instance() {
  static QPointer<ZSeniorSettingPage> instance;
  return instance;
}
}  // namespace

ZSeniorSettingPage::ZSeniorSettingPage() : ZControlUI(nullptr) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  setWindowFlags(windowFlags() | Qt::Popup | Qt::FramelessWindowHint);
  setFixedSize(370, 578);
}

ZSeniorSettingPage::~ZSeniorSettingPage() { ICmdMsgHandler::Unregister(this); }

ZSeniorSettingPage* ZSeniorSettingPage::GetInstance() {
  if (!Instance()) Instance() = new ZSeniorSettingPage();
  return Instance();
}

ZSeniorSettingPage* ZSeniorSettingPage::Existing() { return Instance(); }

void ZSeniorSettingPage::ShowPage() { show(); }
void ZSeniorSettingPage::OnOK() { hide(); }
void ZSeniorSettingPage::OnCancel() { hide(); }
void ZSeniorSettingPage::OnCmdMsg(QString, const CmdMsgParam&) {}
bool ZSeniorSettingPage::eventFilter(QObject* watched, QEvent* event) { return ZControlUI::eventFilter(watched, event); }

}  // namespace penpanel
