#pragma once
// The subsystems above Penhost's process foundation — settings model, Wintab
// server, outputs, key functions, pen pipeline, tablets and the settings
// application's commands — built on the given backends and joined behind the
// seam the spine calls. They end in reverse order of their making.

#include <memory>

#include "foundation/local_mail.h"
#include "penhost/driver_seams.h"
#include "penhost/driver_services.h"

namespace penhost {

std::unique_ptr<IDriverSeams> CreateDriverSubsystems(foundation::ZLocalMail& mail, DriverServices services);

}  // namespace penhost
