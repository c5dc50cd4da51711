/*
 * Chooses the backend by whether `env.simDir` is set, passing its value to the simulation; the
 * caller owns the result.
 */
#include "platform/device/device_services.h"

#include "platform/core/environment.h"
#include "platform/device/linux/linux_device_services.h"
#include "platform/device/sim/sim_device_services.h"

namespace platform {

std::unique_ptr<IDeviceServices> CreateDeviceServices(const Environment& env) {
  if (env.simDir) return simdev::CreateSimDeviceServices(*env.simDir);
  return linuxdev::CreateLinuxDeviceServices();
}

}  // namespace platform
