#include "penpanel/pages/expresskeys/ambient_lighting_panel.h"

#include "penpanel/widgets/box_ui.h"

#include <QVBoxLayout>

namespace penpanel {

ZAmbientLightingPanel::ZAmbientLightingPanel(QWidget* parent) : QWidget(parent) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  InitUI();
}

ZAmbientLightingPanel::~ZAmbientLightingPanel() { ICmdMsgHandler::Unregister(this); }

void ZAmbientLightingPanel::InitUI() {
  m_RootBox = new ZVBoxUI();
  m_RootBox->AddStretch();
  m_RootBox->AddSpace(40);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_RootBox);
}

bool ZAmbientLightingPanel::eventFilter(QObject* watched, QEvent* event) {
  return QObject::eventFilter(watched, event);
}

void ZAmbientLightingPanel::OnCmdMsg(QString, const CmdMsgParam&) {}
void ZAmbientLightingPanel::OnSelectChanged(ZOptionUI*) {}
void ZAmbientLightingPanel::OnClicked(ZButton*) {}
void ZAmbientLightingPanel::Refresh() {}

}  // namespace penpanel
