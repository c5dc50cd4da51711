#pragma once
// Penpanel in-process, for the tests of its pages against the real driver:
// the start-up's services and the real main window in the test process
// (offscreen), its driver link talking to a real penhost it starts from a
// private program folder, and tablet-sim serving the simulated tablets and
// desktop. Each test has its own user data folder and simulated desktop,
// empty at its start, and each StartPanel makes a fresh application, as a new
// process does.
//
// Link `penpanel_panel_world`; register the test with
// pensuite_add_panel_test(<name> SOURCES ... LIBS ...).

#include "penpanel/app/tests/test_services.h"
#include "penpanel/services/panel_services.h"
#include "penpanel/base/tests/bus_recorder.h"
#include "penpanel/widgets/tests/fake_desktop.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <QString>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/program_folder.h"
#include "tests/support/temp_dir.h"
#include "tools/tablet-sim/tests/tablet_sim_process.h"

class QWidget;

namespace penpanel {
class MainWindow;
}

namespace penpanel::testing {

inline constexpr int kWorldLimitMs = 20000;
inline constexpr const char* kWorldModel = "NORVI_DEV07";

class PanelWorld : public ::testing::Test {
 protected:
  PanelWorld();
  ~PanelWorld() override;
  void SetUp() override;
  void TearDown() override;

  // The start-up's services with Setting.json's skin `skin` (0 light, 1 dark)
  // and the main window, which starts Penhost. False when something failed.
  bool StartPanel(int skin = 0);
  // The exit's order: services ended, then the window. Files stay; the
  // ended application stays until the next StartPanel or the test's end.
  void StopPanel();
  MainWindow* Window() const { return m_Window.get(); }
  // What a user does before using a page of the current device: the main
  // window shown, switched to the device's detail page.
  bool ShowDevicePage();

  // Plugs simulated tablet `id` of `model` and waits until Penpanel has it as
  // its current device ("DevConnected" delivered).
  bool PlugTablet(const std::string& id = "t1", const std::string& model = kWorldModel);
  bool UnplugTablet(const std::string& id = "t1");
  // One tablet-sim command line, answered (see tools/tablet-sim).
  bool Sim(const std::string& command);
  // Sends hover samples until Penhost is seen reading the tablet.
  bool PenReady(const std::string& id = "t1");

  // Lets Qt deliver until `pred` holds or `ms` passed.
  template <class Pred>
  bool PumpUntil(Pred pred, int ms = kWorldLimitMs) {
    for (int waited = 0;; waited += 10) {
      if (pred()) return true;
      if (waited >= ms) return false;
      PumpEvents(10);
    }
  }
  // Penhost takes up commands one at a time, in the order they arrive, and logs
  // each as it takes it up: true once a marked request sent now shows in its
  // log, so what was sent before (a configuration) is loaded. A count of
  // answers cannot tell, since the application asks the same questions itself.
  bool DriverCaughtUp();
  // Waits until bus message `name` was delivered `count` times in all.
  bool WaitBus(const QString& name, int count = 1, int ms = kWorldLimitMs);

  // What Penhost injected on the simulated desktop (tests/e2e/injected_log.h).
  std::vector<Json::Value> Injected(const std::string& ev) const;
  std::string InputText(size_t from = 0) const;
  size_t InputCount() const;

  // Saves `widget` as <build>/screens/<name>.png.
  static bool Shoot(QWidget* widget, const std::string& name);

  const std::filesystem::path& SimDir() const { return m_SimDir; }
  std::filesystem::path DataDir() const;
  // The application StartPanel made (ended by StopPanel, kept until the next start).
  AppServices& App() { return *m_App; }
  const PanelServices& Services() const;
  const std::filesystem::path& ProgramDir() const { return m_Programs->path(); }
  std::string DriverLog() const { return m_Programs->DriverLog(); }

  std::unique_ptr<BusRecorder> m_Bus;
  // What the main window asks for files, links and pictures.
  FakeDesktop m_Desktop;

 private:
  testing_support::ScopedRuntimeDir m_Runtime;
  testing_support::TempDir m_Dir;
  std::filesystem::path m_SimDir;
  std::unique_ptr<e2e::ProgramFolder> m_Programs;
  std::unique_ptr<testing_support::TabletSimProcess> m_Sim;
  std::unique_ptr<AppServices> m_App;
  std::unique_ptr<MainWindow> m_Window;
};

}  // namespace penpanel::testing
