// Penhost, the driver process: started by Penpanel, alive while Penpanel's
// mailbox exists. This is the composition root: the platform backends are
// picked once from the environment, every subsystem is built on them, and the
// spine (application object and main window) runs them.

#include "foundation/local_mail.h"
#include "foundation/program_args.h"
#include "penhost/driver_services.h"
#include "penhost/driver_subsystems.h"
#include "penhost/penhost_app.h"
#include "platform/core/environment.h"

namespace {
constexpr foundation::ProgramHelp kHelp{
    "penhost", "[JSON-TEXT]",
    "The pen-tablet driver process: finds the tablets, turns their reports into pen, key and Wintab\n"
    "output, and answers the settings application. Penpanel starts it."};
}  // namespace

int main(int argc, char** argv) {
  // Answered before anything else: no log, no mailbox, no device for these.
  if (const auto answered = foundation::AnswerVersionOrHelp(argc, argv, kHelp)) return *answered;
  foundation::ZLocalMail mail;
  auto subsystems = penhost::CreateDriverSubsystems(mail, penhost::CreateDriverServices(platform::FromEnvironment()));
  penhost::CPenhostApp app(mail, *subsystems);
  app.InitInstance();
  return app.ExitCode();
}
