// Pensetup: installs the suite from the payload it carries.

#include "InstallUpdateUninstall/pensetup/install_app.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return setup::RunInstaller();
}
