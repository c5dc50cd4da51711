#include "penpanel/app/panel_backends.h"

namespace penpanel {

PanelBackends CreatePanelBackends(const platform::Environment& env) {
  return {CreateSystemBackends(env), platform::CreateGlobalHotKeys()};
}

}  // namespace penpanel
