#include "platform/inject/output_check.h"

#include <unistd.h>

#include "platform/core/environment.h"
#include "platform/inject/linux/linux_inject.h"

namespace platform {

PenOutputCheck CheckPenOutput(const Environment& env) {
  PenOutputCheck check;
  check.simulated = env.simDir.has_value();
  check.uinputWritable = ::access("/dev/uinput", W_OK) == 0;
  check.xtest = CreateXTestInputInjector() != nullptr;
  return check;
}

}  // namespace platform
