/*
 * Keeps the process-wide slot through which the installed model is set and fetched.
 */
#include "penpanel/model/panel_model.h"

namespace penpanel {
namespace {
ServiceSlot<PanelModel> g_Model("the model");
}  // namespace

void InstallPanelModel(PanelModel* model) { g_Model.Install(model); }

PanelModel& TheModel() { return g_Model.Get(); }

}  // namespace penpanel
