#include "platform/inject/inject_seams.h"

#include "platform/core/environment.h"
#include "platform/display/displays.h"
#include "platform/inject/linux/linux_inject.h"
#include "platform/inject/sim/sim_inject.h"

namespace platform {

InjectSeams CreateInjectSeams(const Environment& env) {
  if (env.simDir) return CreateSimInjectSeams(*env.simDir);
  InjectSeams seams;
  seams.input = CreateXTestInputInjector();
  if (!seams.input) seams.input = CreateUinputInputInjector();
  seams.digitizer = CreateUinputDigitizer();
  seams.pointer = CreateUinputPointerInjector(CreateDisplays(env));
  return seams;
}

InjectSeams& Inject() {
  static InjectSeams* seams = new InjectSeams(CreateInjectSeams(FromEnvironment()));  // lives with the process
  return *seams;
}

}  // namespace platform
