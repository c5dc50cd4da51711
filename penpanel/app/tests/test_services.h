#pragma once
// The application's services for a test program, made as the start-up makes
// them (penpanel/app/app_services.h): one set for the program, made at the
// first call; the caller's environment has chosen the private data folder
// (XDG_DATA_HOME) before it, as the services fix it at its first use.

#include "penpanel/services/panel_services.h"
#include "penpanel/widgets/tests/fake_desktop.h"

class QString;
class QWidget;

namespace penpanel {
class AppServices;
}  // namespace penpanel

namespace penpanel::testing {

// The services' desktop: one fake for the process, as the program has one desktop.
FakeDesktop& TestDesktop();
// Makes the services at the first call (the model installed, nothing loaded) and returns them.
const PanelServices& StartTestServices();
// The object that owns them (made at the first call too), for the steps the
// start-up and the exit take on it: the device proxy (MakeDriverLink,
// EndDriverLink) and EndAppServices.
AppServices& StartTestAppServices();
// Ends the services and makes a new set loaded from `programFolder` (Res.rs,
// data.rs and the user's data), as the program's start makes them; see
// AppServices::Loaded().
AppServices& StartLoadedTestApp(const QString& programFolder);
// The same services with a test's own desktop.
PanelServices StartTestServicesWith(IDesktop& desktop);
// Starts the command bus of the services (made if need be), as the start-up does.
void StartTestCmdBus();
// Ends them (the device proxy and every service go), before the QApplication goes.
void EndTestServices();
// The owner for pages and windows a test makes without the main window: a
// hidden window of the main window's size on the primary screen, one for the
// process (never deleted: a widget must not go after the QApplication).
QWidget& StandInOwner();

}  // namespace penpanel::testing
