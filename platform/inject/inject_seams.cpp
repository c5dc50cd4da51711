#include "platform/inject/inject_seams.h"

#include "platform/core/environment.h"
#include "platform/core/result.h"
#include "platform/display/displays.h"
#include "platform/inject/linux/linux_inject.h"
#include "platform/inject/linux/uinput_device.h"
#include "platform/inject/sim/sim_inject.h"
#include "platform/system/tablet_input.h"

namespace platform {
namespace {

// Empty when uinput can be written, else the reason.
std::string UinputProblem() { return CheckUinput().problem; }

// Input through uinput; the cursor read and placed on the X display when one is there.
class UinputWithXCursor final : public IInputInjector {
 public:
  UinputWithXCursor(std::unique_ptr<IInputInjector> uinput, std::unique_ptr<IInputInjector> x)
      : m_Uinput(std::move(uinput)), m_X(std::move(x)) {}
  unsigned SendInput(std::span<const Input> batch) override { return m_Uinput->SendInput(batch); }
  uint16_t VkToScan(uint16_t vk) override { return m_Uinput->VkToScan(vk); }
  uint64_t MessageExtraInfo() override { return 0; }
  bool GetCursorPos(int32_t& x, int32_t& y) override { return m_X->GetCursorPos(x, y); }
  bool SetCursorPos(int32_t x, int32_t y) override { return m_X->SetCursorPos(x, y); }
  // uinput knows only the keys we injected; the X server also those the user holds.
  bool IsKeyDown(uint16_t vk) override { return m_X->IsKeyDown(vk) || m_Uinput->IsKeyDown(vk); }
  bool ButtonsSwapped() override { return m_X->ButtonsSwapped(); }

 private:
  std::unique_ptr<IInputInjector> m_Uinput;
  std::unique_ptr<IInputInjector> m_X;
};

}  // namespace

std::unique_ptr<IInputInjector> CreateUinputWithXCursor(std::unique_ptr<IInputInjector> uinput,
                                                        std::unique_ptr<IInputInjector> x) {
  return std::make_unique<UinputWithXCursor>(std::move(uinput), std::move(x));
}

KeyboardMouseOutput ChooseKeyboardMouseOutput(const std::string& uinputProblem, bool xtest) {
  if (uinputProblem.empty()) return KeyboardMouseOutput::Uinput;
  return xtest ? KeyboardMouseOutput::XTest : KeyboardMouseOutput::None;
}

std::string DescribeOutputChoice(KeyboardMouseOutput choice, const std::string& uinputProblem) {
  switch (choice) {
    case KeyboardMouseOutput::Uinput:
      return "keyboard and mouse output: uinput (/dev/uinput is writable)";
    case KeyboardMouseOutput::XTest:
      return "keyboard and mouse output: XTest on the X display (" + uinputProblem + ")";
    case KeyboardMouseOutput::None:
      break;
  }
  return "keyboard and mouse output: none (" + uinputProblem + "; no X display with XTEST)";
}

InjectSeams CreateInjectSeams(const Environment& env) {
  if (env.simDir) return CreateSimInjectSeams(*env.simDir);
  InjectSeams seams;
  const std::string problem = UinputProblem();
  std::unique_ptr<IInputInjector> xtest = CreateXTestInputInjector();
  const KeyboardMouseOutput choice = ChooseKeyboardMouseOutput(problem, xtest != nullptr);
  if (choice == KeyboardMouseOutput::XTest) {
    seams.input = std::move(xtest);
  } else if (xtest) {
    seams.input = CreateUinputWithXCursor(CreateUinputInputInjector(), std::move(xtest));
  } else {
    seams.input = CreateUinputInputInjector();
  }
  seams.outputChoice = DescribeOutputChoice(choice, problem);
  seams.digitizer = CreateUinputDigitizer(CreateDisplays(env));
  seams.pointer = CreateUinputPointerInjector(CreateDisplays(env));
  return seams;
}

InjectSeams& Inject() {
  static InjectSeams* seams = new InjectSeams(CreateInjectSeams(FromEnvironment()));  // lives with the process
  return *seams;
}

}  // namespace platform
