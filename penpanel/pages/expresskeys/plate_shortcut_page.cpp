#include "penpanel/pages/expresskeys/plate_shortcut_page.h"

#include "penpanel/widgets/box_ui.h"

#include <QVBoxLayout>

namespace penpanel {

ZPlateShortcutPage::ZPlateShortcutPage(QWidget* parent) : QWidget(parent) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  InitUI();
}

ZPlateShortcutPage::~ZPlateShortcutPage() { ICmdMsgHandler::Unregister(this); }

void ZPlateShortcutPage::InitUI() {
  m_RootBox = new ZVBoxUI();
  m_RootBox->AddStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_RootBox);
}

bool ZPlateShortcutPage::eventFilter(QObject* watched, QEvent* event) { return QObject::eventFilter(watched, event); }
void ZPlateShortcutPage::OnCmdMsg(QString, const CmdMsgParam&) {}
void ZPlateShortcutPage::OnSelectChanged(ZOptionUI*) {}
void ZPlateShortcutPage::OnClicked(ZButton*) {}

}  // namespace penpanel
