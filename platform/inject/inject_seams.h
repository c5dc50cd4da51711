#pragma once
// The injection seams of one process, picked once from its environment:
// the simulation when $PENSUITE_SIM_DIR is set, else the Linux backends.
// Keyboard and mouse go to uinput when /dev/uinput is writable (X11 and
// Wayland alike; an X display, when there is one, still answers the cursor
// queries), else to XTest when an X display with the XTEST extension is
// reachable; the digitizer and pointer injection always use uinput.
// The simulated world can still send keyboard and mouse input to a real X
// display ("keyboardMouse" in sim/sim_inject.h).

#include <memory>
#include <string>

#include "platform/inject/input_injector.h"
#include "platform/inject/pointer_injector.h"
#include "platform/inject/virtual_digitizer.h"

namespace platform {

struct Environment;

struct InjectSeams {
  std::unique_ptr<IInputInjector> input;
  std::unique_ptr<IVirtualDigitizer> digitizer;
  std::unique_ptr<IPointerInjector> pointer;
  // Which keyboard and mouse output was picked and why, one line for the log.
  std::string outputChoice;
};

enum class KeyboardMouseOutput { Uinput, XTest, None };

// The rule above: `uinputProblem` is empty when /dev/uinput is writable, else
// why not; `xtest` tells whether XTest on an X display is there.
KeyboardMouseOutput ChooseKeyboardMouseOutput(const std::string& uinputProblem, bool xtest);
// "keyboard and mouse output: ..." for the log.
std::string DescribeOutputChoice(KeyboardMouseOutput choice, const std::string& uinputProblem);

InjectSeams CreateInjectSeams(const Environment& env);

// The process's seams, made from FromEnvironment() at first use; every member
// is set and lives until the process ends. Safe from any thread.
InjectSeams& Inject();

}  // namespace platform
