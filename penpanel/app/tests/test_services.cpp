#include "penpanel/app/tests/test_services.h"

#include "penpanel/app/app_services.h"
#include "penpanel/app/main_window.h"
#include "platform/core/environment.h"

#include <QWidget>

#include <memory>

namespace penpanel::testing {
namespace {

PanelBackends Backends() { return CreatePanelBackends(platform::FromEnvironment()); }

// Never ended by static destruction: a program without EndTestServices (a
// benchmark) leaves them to the process's end.
AppServices*& Services() {
  static AppServices* services = nullptr;
  return services;
}

}  // namespace

FakeDesktop& TestDesktop() {
  static FakeDesktop desktop;
  return desktop;
}

AppServices& StartTestAppServices() {
  if (!Services())
    Services() = new AppServices({.desktop = TestDesktop(), .backends = Backends(), .load = false});
  return *Services();
}

AppServices& StartLoadedTestApp(const QString& programFolder) {
  EndTestServices();
  Services() = new AppServices(
      {.desktop = TestDesktop(), .backends = Backends(), .programFolder = programFolder});
  return *Services();
}

const PanelServices& StartTestServices() { return StartTestAppServices().Services(); }

PanelServices StartTestServicesWith(IDesktop& desktop) {
  const PanelServices& s = StartTestServices();
  return {s.log, s.resPack, s.dataPack, s.model, s.mail, s.user, s.downloader, s.pictures, desktop};
}

void StartTestCmdBus() { StartTestAppServices().StartCmdBus(); }

void EndTestServices() {
  delete Services();
  Services() = nullptr;
}

QWidget& StandInOwner() {
  static QWidget* const owner = [] {
    auto* w = new QWidget();
    w->resize(kMainWidth, kMainHeight);
    return w;
  }();
  return *owner;
}

}  // namespace penpanel::testing
