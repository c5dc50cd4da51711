#pragma once
// The world of the shell's tests: one QApplication (offscreen) for the
// program, and for each test a fresh application loaded as the start-up
// loads one (the built Res.rs and data.rs as the program's packs, a private
// user data folder, the test's fake desktop), with its command bus started, a
// device proxy (GetDriverLink()), a recorder of the bus and a stand-in owner
// for the pages; all of it ends with the test.

#include "penpanel/app/tests/test_services.h"
#include "penpanel/services/panel_services.h"
#include "penpanel/base/tests/bus_recorder.h"
#include "penpanel/widgets/tests/fake_desktop.h"

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "tests/support/temp_dir.h"

class QWidget;

namespace penpanel::testing {

class AppTest : public ::testing::Test {
 protected:
  AppTest();
  ~AppTest() override;
  void SetUp() override;
  void TearDown() override;

  AppServices& App() { return *m_App; }
  const PanelServices& Services() const;
  // The hidden window of the main window's size pages and pop-ups are given
  // as owner; it goes, with what it holds, before the application.
  QWidget& StandInOwner() { return *m_Owner; }
  // The user's data home of this test (XDG_DATA_HOME).
  const std::filesystem::path& DataHome() const { return m_Home.path(); }

  // The files of the user's data folder before the application starts, by
  // name (Setting.json, vk.js ...; set in a fixture's constructor).
  std::map<std::string, std::string> m_UserFiles;
  // What the pages, editors and pop-ups ask for files, links and pictures.
  FakeDesktop m_Desktop;
  std::unique_ptr<BusRecorder> m_Bus;

 private:
  testing_support::ScopedRuntimeDir m_Runtime;
  testing_support::TempDir m_Home;
  std::unique_ptr<AppServices> m_App;
  std::unique_ptr<QWidget> m_Owner;
};

}  // namespace penpanel::testing
