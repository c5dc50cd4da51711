#pragma once
// The subsystems above Penhost's process foundation — tablets, settings model,
// Wintab server, key functions, outputs, pen pipeline and the settings
// application's commands — made and joined behind the seam the main window
// calls. Each is created when first needed and they end in reverse order.

#include <memory>

#include "foundation/local_mail.h"
#include "penhost/driver_seams.h"

namespace penhost {

std::unique_ptr<IDriverSeams> CreateDriverSubsystems(foundation::ZLocalMail& mail);

}  // namespace penhost
