#include "penpanel/pages/expresskeys/plate_shortcut_page_pad_a.h"

#include "penpanel/widgets/box_ui.h"

#include <QVBoxLayout>

namespace penpanel {

ZPlateShortcutPage_PadA::ZPlateShortcutPage_PadA(QWidget* parent) : QWidget(parent) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  InitUI();
}

ZPlateShortcutPage_PadA::~ZPlateShortcutPage_PadA() { ICmdMsgHandler::Unregister(this); }

void ZPlateShortcutPage_PadA::InitUI() {
  m_RootBox = new ZVBoxUI();
  m_RootBox->AddStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_RootBox);
}

bool ZPlateShortcutPage_PadA::eventFilter(QObject* watched, QEvent* event) { return QObject::eventFilter(watched, event); }
void ZPlateShortcutPage_PadA::OnCmdMsg(QString, const CmdMsgParam&) {}
void ZPlateShortcutPage_PadA::OnSelectChanged(ZOptionUI*) {}
void ZPlateShortcutPage_PadA::OnClicked(ZButton*) {}

}  // namespace penpanel

namespace penpanel {
void ZPlateShortcutPage_PadA::OnSliderValueChanged(ZSliderUI*, int) {}
}  // namespace penpanel
