// Pensetup: installs the suite from the payload it carries.

#include "InstallUpdateUninstall/pensetup/install_app.h"
#include "foundation/program_args.h"

#include <QApplication>

int main(int argc, char** argv) {
  if (const auto answered = foundation::AnswerVersionOrHelp(
          argc, argv, {"pensetup", "", "Installs the pen-tablet suite from the payload it carries, with its window."}))
    return *answered;
  QApplication app(argc, argv);
  return setup::RunInstaller();
}
