#pragma once
// The injection seams of one process, picked once from its environment:
// the simulation when $PENSUITE_SIM_DIR is set, else the Linux backends
// (XTest when an X display with the XTEST extension is reachable, else
// uinput; the digitizer and pointer injection always on uinput).
// The simulated world can still send keyboard and mouse input to a real X
// display ("keyboardMouse" in sim/sim_inject.h).

#include <memory>

#include "platform/inject/input_injector.h"
#include "platform/inject/pointer_injector.h"
#include "platform/inject/virtual_digitizer.h"

namespace platform {

struct Environment;

struct InjectSeams {
  std::unique_ptr<IInputInjector> input;
  std::unique_ptr<IVirtualDigitizer> digitizer;
  std::unique_ptr<IPointerInjector> pointer;
};

InjectSeams CreateInjectSeams(const Environment& env);

// The process's seams, made from FromEnvironment() at first use; every member
// is set and lives until the process ends. Safe from any thread.
InjectSeams& Inject();

}  // namespace platform
