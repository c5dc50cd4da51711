#include "penpanel/pages/device/dev_detail_page.h"

namespace penpanel {

namespace {
bool g_KeyGroupIndexReceived = false;
}  // namespace

bool GetKeyGroupIndexReceived() { return g_KeyGroupIndexReceived; }
void SetKeyGroupIndexReceived(bool received) { g_KeyGroupIndexReceived = received; }

ZDevDetailPage::ZDevDetailPage(QWidget* parent) : QWidget(parent) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
}

ZDevDetailPage::~ZDevDetailPage() { ICmdMsgHandler::Unregister(this); }

void ZDevDetailPage::OnCmdMsg(QString, const CmdMsgParam&) {}
int ZDevDetailPage::CurrentTab() const { return 0; }
QWidget* ZDevDetailPage::TabPage(int) const { return nullptr; }
bool ZDevDetailPage::IsNewDevTipVisible() const { return false; }
void ZDevDetailPage::OnSelectChanged(ZOptionUI*) {}
void ZDevDetailPage::OnBtnClicked(ZButton*) {}
void ZDevDetailPage::OnCombItemSelected(ZCombUI*, int) {}
void ZDevDetailPage::OnExpandStatuChanged(ZCombUI*) {}
void ZDevDetailPage::OnTimeOut_PowerQuery() {}
void ZDevDetailPage::OnTimeOut_QueryKeyGroupIndex() {}
bool ZDevDetailPage::eventFilter(QObject* watched, QEvent* e) { return QWidget::eventFilter(watched, e); }

}  // namespace penpanel
