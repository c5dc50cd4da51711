#pragma once
// The application's composition: every service of penpanel/services/panel_services.h
// made in dependency order — log, packs (Res.rs, data.rs), model, mail client
// and device proxy, background worker, network — and ended in reverse. The
// model is owned here and installed for the process while this object lives.
// The device proxy (still reached through GetDriverLink(), since the exit ends
// it before the main window goes) is made by the start-up once this process is
// the only instance (its end tells Penhost to exit), before any page, so it
// hears the model's changes and takes bus messages first; this object ends it
// when the exit did not. The main window is made after it and receives
// Services().

#include "penpanel/services/panel_services.h"

#include <memory>

namespace penpanel {

class AppServices {
 public:
  // `desktop`: the real one in the application, a fake in tests; it outlives this object.
  explicit AppServices(IDesktop& desktop);
  ~AppServices();  // a device proxy left and the model go; the rest stays with the process
  AppServices(const AppServices&) = delete;
  AppServices& operator=(const AppServices&) = delete;

  const PanelServices& Services() const { return m_Services; }

 private:
  std::unique_ptr<PanelModel> m_Model;
  PanelServices m_Services;
};

}  // namespace penpanel
