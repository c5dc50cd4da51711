// Penhost, the driver process: started by Penpanel, alive while Penpanel's
// mailbox exists. This is the composition root: it picks the services once.

#include "foundation/local_mail.h"
#include "penhost/driver_subsystems.h"
#include "penhost/penhost_app.h"

int main() {
  foundation::ZLocalMail mail;
  auto subsystems = penhost::CreateDriverSubsystems(mail);
  penhost::CPenhostApp app(mail, *subsystems);
  app.InitInstance();
  return 0;
}
