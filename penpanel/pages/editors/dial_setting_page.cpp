#include "penpanel/pages/editors/dial_setting_page.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"

namespace penpanel {

namespace {
ZDialSettingPage* g_Instance = nullptr;
}  // namespace

QString MakeAppQuickFuncItemName(const QString& appName, const QString& funcName) {
  return QString("%1:%2_%3").arg("ZDialSettingPage_COptionUI_AppQuickFuncItem", appName, funcName);
}

ZDialSettingPage* ZDialSettingPage::GetInstance() {
  if (!g_Instance) g_Instance = new ZDialSettingPage();
  return g_Instance;
}

void ZDialSettingPage::DestroyInstance() {
  delete g_Instance;
  g_Instance = nullptr;
}

ZDialSettingPage::ZDialSettingPage() : ZControlUI(nullptr) {
  ICmdMsgHandler::Register(this, CallHandlerOnCmdMsg);
  setFixedSize(kDialEditorWidth, kDialEditorHeight);
  hide();
}

ZDialSettingPage::~ZDialSettingPage() {
  ICmdMsgHandler::Unregister(this);
  if (g_Instance == this) g_Instance = nullptr;
}

void ZDialSettingPage::ShowPanel(bool) {
  m_Open = true;
  show();
  raise();
}

void ZDialSettingPage::SetDialFunc(int dialIndex, const sMuxKeyCfg& rec, const QString& tag) {
  m_DialIndex = dialIndex;
  m_Rec = rec;
  m_Tag = tag;
}

void ZDialSettingPage::GetDialFunc(int& dialIndex, sMuxKeyCfg& rec, QString& tag) const {
  dialIndex = m_DialIndex;
  rec = m_Rec;
  tag = m_Tag;
}

void ZDialSettingPage::OnOK() {
  if (!m_Open) return;
  m_Open = false;
  DispatchCmdMsg(msg::ZDialSettingPage_OK, CmdMsgParam{});
  hide();
}

void ZDialSettingPage::OnCancel() {
  if (!m_Open) return;
  m_Open = false;
  hide();
  PostCmdMsg(msg::ZDialSettingPage_Cancel, CmdMsgParam{});
}

void ZDialSettingPage::OnCmdMsg(QString name, const CmdMsgParam&) {
  if (name == msg::DevConnected || name == msg::DevDisConnected || name == msg::UpDateDevList) OnCancel();
}

}  // namespace penpanel
