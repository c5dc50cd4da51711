#include "penpanel/pages/editors/key_setting_page.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"

namespace penpanel {

namespace {
ZKeySettingPage* g_Instance = nullptr;
KeyEditorFileChooser g_FileChooser;
}  // namespace

void SetKeyEditorFileChooser(KeyEditorFileChooser chooser) { g_FileChooser = std::move(chooser); }

ZKeySettingPage* ZKeySettingPage::GetInstance() {
  if (!g_Instance) g_Instance = new ZKeySettingPage();
  return g_Instance;
}

void ZKeySettingPage::DestroyInstance() {
  delete g_Instance;
  g_Instance = nullptr;
}

ZKeySettingPage* ZKeySettingPage::RecreateInstance() {
  DestroyInstance();
  return GetInstance();
}

ZKeySettingPage::ZKeySettingPage() : ZControlUI(nullptr) {
  ICmdMsgHandler::Register(this, CallHandlerOnCmdMsg);
  setFixedSize(kKeyEditorWidth, kKeyEditorHeight);
  hide();
}

ZKeySettingPage::~ZKeySettingPage() {
  ICmdMsgHandler::Unregister(this);
  if (g_Instance == this) g_Instance = nullptr;
}

void ZKeySettingPage::ShowPanel(const sKeyFunc& rec, int keySource, int placeKind) {
  m_Rec = rec;
  m_KeySource = keySource;
  m_PlaceKind = placeKind;
  m_Open = true;
  show();
  raise();
}

void ZKeySettingPage::SetKeyFunc(const QString& keyName, int keyIndex, const sKeyFunc& rec, const QString& tag) {
  m_KeyName = keyName;
  m_KeyIndex = keyIndex;
  m_Rec = rec;
  m_Tag = tag;
}

void ZKeySettingPage::GetKeyFunc(QString& keyName, int& keyIndex, sKeyFunc& rec, QString& tag) const {
  keyName = m_KeyName;
  keyIndex = m_KeyIndex;
  rec = m_Rec;
  tag = m_Tag;
}

void ZKeySettingPage::OnOK() {
  if (!m_Open) return;
  m_Open = false;
  DispatchCmdMsg(msg::ZKeySettingPanel_OK, CmdMsgParam{});
  hide();
}

void ZKeySettingPage::OnCancel() {
  if (!m_Open) return;
  m_Open = false;
  hide();
  PostCmdMsg(msg::ZKeySettingPanel_Cancel, CmdMsgParam{});
}

void ZKeySettingPage::OnCmdMsg(QString name, const CmdMsgParam&) {
  if (name == msg::DevConnected || name == msg::DevDisConnected || name == msg::UpDateDevList) OnCancel();
}

}  // namespace penpanel
