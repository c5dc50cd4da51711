// Pencheck: checks and repairs what the pen driver needs outside its own
// programs, in a window or silently.

#include "foundation/program_args.h"
#include "pencheck/app/pencheck_app.h"

int main(int argc, char** argv) {
  if (const auto answered = foundation::AnswerVersionOrHelp(
          argc, argv, {"pencheck", "[silent=1]",
                       "Checks and repairs what the pen driver needs outside its own programs; with [silent=1]\n"
                       "it repairs what fails without a window."}))
    return *answered;
  pencheck::CPencheckApp app;
  return app.InitInstance(argc, argv) ? 1 : 0;
}
