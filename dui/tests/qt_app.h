#pragma once
// One QApplication for a widget test binary (offscreen unless a platform is set).

#include <QApplication>

#include <cstdlib>

namespace dui_test {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "dui_test";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(argc, argv);
  return app;
}

}  // namespace dui_test
