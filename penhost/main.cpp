// Penhost, the driver process: started by Penpanel, alive while Penpanel's
// mailbox exists. This is the composition root: it picks the services once.

#include "foundation/local_mail.h"
#include "penhost/driver_seams.h"
#include "penhost/penhost_app.h"

namespace {
// The subsystems above the process foundation join here as they are built.
class DriverSubsystems final : public penhost::IDriverSeams {};
}  // namespace

int main() {
  foundation::ZLocalMail mail;
  DriverSubsystems subsystems;
  penhost::CPenhostApp app(mail, subsystems);
  app.InitInstance();
  return 0;
}
