#include "platform/display/displays.h"

#include "platform/core/environment.h"
#include "platform/display/linux/xrandr_displays.h"
#include "platform/display/sim/sim_displays.h"

namespace platform {

std::unique_ptr<IDisplays> CreateDisplays(const Environment& env) {
  if (env.simDir) return std::make_unique<SimDisplays>(*env.simDir);
  return std::make_unique<XrandrDisplays>();
}

}  // namespace platform
