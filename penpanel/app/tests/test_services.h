#pragma once
// Applications for tests, made as the start-up makes one: the desktop
// backends of the process environment, the test's desktop and program folder.
// The caller's environment has chosen the user's data folder (XDG_DATA_HOME)
// before, as the application fixes it at its first use.

#include <QString>

#include <memory>

class QWidget;

namespace penpanel {
class AppServices;
class IDesktop;
}  // namespace penpanel

namespace penpanel::testing {

// The folder of the built Res.rs and data.rs (the tests' own program folder).
QString BuiltProgramFolder();
// A whole application loaded from `programFolder` (see AppServices::Loaded()),
// or one with nothing loaded when `load` is false.
std::unique_ptr<AppServices> MakeTestApp(IDesktop& desktop, const QString& programFolder, bool load = true);
// The owner for pages and windows a test makes without the main window: a
// hidden window of the main window's size on the primary screen.
std::unique_ptr<QWidget> MakeStandInOwner();

}  // namespace penpanel::testing
