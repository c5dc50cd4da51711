#include "penpanel/model/panel_model.h"


#include <cstdio>
#include <cstdlib>

namespace penpanel {
namespace {
PanelModel* g_Model = nullptr;
}  // namespace

PanelModel::PanelModel() = default;

void InstallPanelModel(PanelModel* model) { g_Model = model; }

PanelModel& TheModel() {
  if (!g_Model) {
    std::fputs("penpanel: the model is used before the application installed it\n", stderr);
    std::abort();
  }
  return *g_Model;
}

}  // namespace penpanel
