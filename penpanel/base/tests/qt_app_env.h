#pragma once
// One QApplication for a test program (offscreen), made before the first
// test, and the fixture that gives each test the base state of its own: a
// private data folder, the log, the base state and the resource pack (Res.rs),
// made before the test and ended after it.

#include "penpanel/base/base_state.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/res_pack.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QCoreApplication>
#include <QString>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace penpanel_test {

// The offscreen QApplication, one per process.
class QtAppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "penpanel_test";
    static char* argv[] = {name, nullptr};
    m_App = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { m_App.reset(); }

 private:
  std::unique_ptr<QApplication> m_App;
};

// The user's data folder (XDG_DATA_HOME) of one test: a fresh folder, the
// earlier value back afterwards.
class ScopedDataHome {
 public:
  ScopedDataHome() {
    if (qEnvironmentVariableIsSet("XDG_DATA_HOME")) m_Earlier = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(m_Dir.path().string()));
  }
  ~ScopedDataHome() {
    if (m_Earlier)
      qputenv("XDG_DATA_HOME", *m_Earlier);
    else
      qunsetenv("XDG_DATA_HOME");
  }
  ScopedDataHome(const ScopedDataHome&) = delete;
  ScopedDataHome& operator=(const ScopedDataHome&) = delete;
  const std::filesystem::path& path() const { return m_Dir.path(); }

 private:
  testing_support::TempDir m_Dir;
  std::optional<QByteArray> m_Earlier;
};

// Containers hand their children to deleteLater: a fixture runs those
// deletions while the services they use are still installed.
inline void DeleteDeferred() {
  if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What a test of the lower layers runs on, in the application's order.
struct BaseState {
  ScopedDataHome dataHome;
  penpanel::InstalledLogFile log;
  penpanel::InstalledBaseState state;
  penpanel::InstalledResPack resPack;
};

// Each test has the base state of its own; what a test fixture adds is made
// after it and ended before it.
class BaseTest : public ::testing::Test {
 protected:
  ~BaseTest() override { DeleteDeferred(); }

  // The test's own data folder (XDG_DATA_HOME).
  QString DataHome() const { return QString::fromStdString(m_Base.dataHome.path().string()); }
  // Opens the test's log in its data folder; returns the file's path.
  QString OpenTestLog() {
    const QString path = DataHome() + "/test-log.txt";
    EXPECT_TRUE(penpanel::TheLogFile().Open(path, true));
    return path;
  }

 private:
  BaseState m_Base;
};

// Runs the GUI thread's queued events until `pred` holds or 5 s pass.
template <class Pred>
bool PumpUntil(Pred pred, int ms = 5000) {
  for (int waited = 0; waited < ms; waited += 2) {
    QCoreApplication::processEvents();
    if (pred()) return true;
    QThread::msleep(2);
  }
  return pred();
}

}  // namespace penpanel_test
