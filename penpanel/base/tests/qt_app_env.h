#pragma once
// One QApplication for a test program (offscreen), made before the first test.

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
    m_App = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { m_App.reset(); }

 private:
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
