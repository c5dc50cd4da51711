/*
 * Sets up an empty panel and ties it to the command bus: the constructor registers, the destructor
 * unregisters, and in between OnCmdMsg sifts messages by name, model and mark before it calls
 * Refresh. The selection and click slots do nothing, and the event filter adds no handling of its
 * own.
 */
#include "penpanel/pages/expresskeys/ambient_lighting_panel.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/pages/expresskeys/key_area.h"
#include "penpanel/widgets/box_ui.h"

#include <QVBoxLayout>

namespace penpanel {

ZAmbientLightingPanel::ZAmbientLightingPanel(QWidget* parent) : QWidget(parent) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  InitUI();
}

// Ends the registration made in the constructor, so the bus does not call a destroyed panel.
ZAmbientLightingPanel::~ZAmbientLightingPanel() { ICmdMsgHandler::Unregister(this); }

void ZAmbientLightingPanel::InitUI() {
  m_RootBox = new ZVBoxUI();
  m_RootBox->AddStretch();
  m_RootBox->AddSpace(40);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The box is created without a parent; addWidget makes it a child of the panel, which then
  // deletes it.
  layout->addWidget(m_RootBox);
}

bool ZAmbientLightingPanel::eventFilter(QObject* watched, QEvent* event) {
  return QObject::eventFilter(watched, event);
}

// The express-key page beside it makes the options readable for the same
// messages; the panel only refreshes, so one message saves at most once.
void ZAmbientLightingPanel::OnCmdMsg(QString name, const CmdMsgParam& param) {
  if (name != QLatin1String(msg::DevConnected) && name != QLatin1String(msg::ConfigIndexChanged) &&
      name != QLatin1String(msg::DevConfigChanged))
    return;
  const QString model = GetCurrentModelCode();
  // The two keypad models are left out, whichever of the three messages arrived.
  if (model == QLatin1String(kKeypadSmallModel) || model == QLatin1String(kKeypadLargeModel)) return;
  if (IsPageMark(param.jsParam)) return;
  Refresh();
}

void ZAmbientLightingPanel::OnSelectChanged(ZOptionUI*) {}
void ZAmbientLightingPanel::OnClicked(ZButton*) {}

void ZAmbientLightingPanel::Refresh() {
  if (!m_Canvas) return;
  TabletLayout layout;
  GetTabletLayout(layout);
  TabFuncCfg cfg;
  LoadTabFuncCfg(cfg);
}

}  // namespace penpanel
