// Penhost, the driver process: started by Penpanel, alive while Penpanel's
// mailbox exists. This is the composition root: the platform backends are
// picked once from the environment, every subsystem is built on them, and the
// spine (application object and main window) runs them.

#include "foundation/local_mail.h"
#include "penhost/driver_services.h"
#include "penhost/driver_subsystems.h"
#include "penhost/penhost_app.h"
#include "platform/core/environment.h"

int main() {
  foundation::ZLocalMail mail;
  auto subsystems = penhost::CreateDriverSubsystems(mail, penhost::CreateDriverServices(platform::FromEnvironment()));
  penhost::CPenhostApp app(mail, *subsystems);
  app.InitInstance();
  return 0;
}
