/*
 * Builds what a test needs to run the application in-process: the folder of the built resources,
 * an AppServices wired to the test's own desktop, and a bare widget to own pages.
 */
#include "penpanel/app/tests/test_services.h"

#include "penpanel/app/app_services.h"
#include "penpanel/app/main_window.h"
#include "platform/core/environment.h"
#include "tests/support/child_process.h"

#include <QWidget>

namespace penpanel::testing {

QString BuiltProgramFolder() {
  // BinPath names the resource file itself, so its parent is the folder wanted.
  return QString::fromStdString(testing_support::BinPath("Res.rs").parent_path().string());
}

std::unique_ptr<AppServices> MakeTestApp(IDesktop& desktop, const QString& programFolder, bool load) {
  return std::make_unique<AppServices>(AppSetup{.desktop = desktop,
                                                .backends = CreatePanelBackends(platform::FromEnvironment()),
                                                .programFolder = programFolder,
                                                .load = load});
}

std::unique_ptr<QWidget> MakeStandInOwner() {
  auto owner = std::make_unique<QWidget>();
  owner->resize(kMainWidth, kMainHeight);
  return owner;
}

}  // namespace penpanel::testing
