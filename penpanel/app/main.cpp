// penpanel: the suite's settings application.

#include "foundation/program_args.h"
#include "penpanel/app/startup.h"

int main(int argc, char** argv) {
  if (const auto answered = foundation::AnswerVersionOrHelp(
          argc, argv, {"penpanel", "", "The pen-tablet suite's settings application; it starts and watches Penhost."}))
    return *answered;
  return penpanel::RunPenpanel(argc, argv);
}
