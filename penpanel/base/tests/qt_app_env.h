#pragma once
// One QApplication for a test program (offscreen), made before the first
// test, with the log, the base state and the resource pack (Res.rs)
// installed around it.

#include "penpanel/base/base_state.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/res_pack.h"

#include <QApplication>
#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace penpanel_test {

class QtAppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "penpanel_test";
    static char* argv[] = {name, nullptr};
    m_Log = std::make_unique<penpanel::InstalledLogFile>();
    m_State = std::make_unique<penpanel::InstalledBaseState>();
    m_ResPack = std::make_unique<penpanel::InstalledResPack>();
    m_App = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override {
    m_App.reset();
    m_ResPack.reset();
    m_State.reset();
    m_Log.reset();
  }

 private:
  std::unique_ptr<penpanel::InstalledLogFile> m_Log;
  std::unique_ptr<penpanel::InstalledBaseState> m_State;
  std::unique_ptr<penpanel::InstalledResPack> m_ResPack;
  std::unique_ptr<QApplication> m_App;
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
