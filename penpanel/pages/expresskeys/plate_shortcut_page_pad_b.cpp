#include "penpanel/pages/expresskeys/plate_shortcut_page_pad_b.h"

#include "penpanel/widgets/box_ui.h"

#include <QVBoxLayout>

namespace penpanel {

ZPlateShortcutPage_PadB::ZPlateShortcutPage_PadB(QWidget* parent) : QWidget(parent) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  InitUI();
}

ZPlateShortcutPage_PadB::~ZPlateShortcutPage_PadB() { ICmdMsgHandler::Unregister(this); }

void ZPlateShortcutPage_PadB::InitUI() {
  m_RootBox = new ZVBoxUI();
  m_RootBox->AddStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_RootBox);
}

bool ZPlateShortcutPage_PadB::eventFilter(QObject* watched, QEvent* event) { return QObject::eventFilter(watched, event); }
void ZPlateShortcutPage_PadB::OnCmdMsg(QString, const CmdMsgParam&) {}
void ZPlateShortcutPage_PadB::OnSelectChanged(ZOptionUI*) {}
void ZPlateShortcutPage_PadB::OnClicked(ZButton*) {}

}  // namespace penpanel

namespace penpanel {
void ZPlateShortcutPage_PadB::OnSliderValueChanged(ZSliderUI*, int) {}
void ZPlateShortcutPage_PadB::OnTextChanged(ZEditUI*, QString) {}
void ZPlateShortcutPage_PadB::OnTimeOut() {}
void ZPlateShortcutPage_PadB::OnTimeOut_EnableRotateOpt() {}
void ZPlateShortcutPage_PadB::OnKeyGroupUpDown(const CmdMsgParam&, bool) {}
void ZPlateShortcutPage_PadB::RefreshGroupName(bool) {}
void ZPlateShortcutPage_PadB::SendKeyTexts(int, const QString&) {}
void ZPlateShortcutPage_PadB::OnPadConnected(const DeviceInfo&) {}
}  // namespace penpanel
