// Uninstall: removes the suite, with its window or silently.

#include "InstallUpdateUninstall/uninstall/uninstall_app.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return uninstall::RunUninstaller();
}
