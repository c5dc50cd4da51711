#include "platform/inject/inject_seams.h"

#include <json/value.h>

#include "platform/core/environment.h"
#include "platform/core/file_io.h"
#include "platform/core/json_util.h"
#include "platform/display/displays.h"
#include "platform/inject/linux/linux_inject.h"
#include "platform/inject/sim/sim_inject.h"

namespace platform {
namespace {

constexpr const char* kKeyboardMouseMember = "keyboardMouse";
constexpr const char* kKeyboardMouseX11 = "x11";

bool SimKeyboardMouseOnX11(const std::filesystem::path& simDir) {
  const auto text = ReadWholeFile(simDir / kSimInjectConfigFile);
  Json::Value doc;
  return text && json::Parse(*text, doc) && json::GetString(doc, kKeyboardMouseMember) == kKeyboardMouseX11;
}

}  // namespace

InjectSeams CreateInjectSeams(const Environment& env) {
  if (env.simDir) {
    InjectSeams seams = CreateSimInjectSeams(*env.simDir);
    if (SimKeyboardMouseOnX11(*env.simDir)) {
      if (auto xtest = CreateXTestInputInjector()) seams.input = std::move(xtest);
    }
    return seams;
  }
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
