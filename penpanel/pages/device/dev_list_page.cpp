#include "penpanel/pages/device/dev_list_page.h"

namespace penpanel {

ZDevListPage::ZDevListPage(QWidget* parent) : QWidget(parent) { ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg); }
ZDevListPage::~ZDevListPage() { ICmdMsgHandler::Unregister(this); }
void ZDevListPage::OnCmdMsg(QString, const CmdMsgParam&) {}
int ZDevListPage::CellCount() const { return 0; }
void ZDevListPage::OnBtnClicked(ZButton*) {}
void ZDevListPage::OnSelectChanged(ZOptionUI*) {}

}  // namespace penpanel
