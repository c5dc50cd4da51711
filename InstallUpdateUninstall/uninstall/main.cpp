// Uninstall: removes the suite, with its window or silently.

#include "InstallUpdateUninstall/uninstall/uninstall_app.h"
#include "foundation/program_args.h"

#include <QApplication>

int main(int argc, char** argv) {
  // Version and help requests are answered before QApplication exists, so they need no display.
  if (const auto answered = foundation::AnswerVersionOrHelp(
          argc, argv,
          {"uninstall", "[Json={\"bSilent\":true}JsonEnd]",
           "Removes the pen-tablet suite, with its window or silently."}))
    return *answered;
  // Has to exist before RunUninstaller, because Qt widgets cannot be created without it.
  QApplication app(argc, argv);
  return uninstall::RunUninstaller();
}
