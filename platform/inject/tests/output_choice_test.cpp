// Which keyboard and mouse output a process picks: uinput when /dev/uinput is
// writable, XTest when it is not and an X display is there.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/core/environment.h"
#include "platform/inject/inject_seams.h"

namespace platform {
namespace {

TEST(OutputChoice, UinputFirstThenXTest) {
  const std::string denied = "/dev/uinput: Permission denied (13)";
  struct Case {
    std::string problem;
    bool xtest;
    KeyboardMouseOutput want;
    const char* line;
  } cases[] = {
      {"", true, KeyboardMouseOutput::Uinput, "keyboard and mouse output: uinput (/dev/uinput is writable)"},
      {"", false, KeyboardMouseOutput::Uinput, "keyboard and mouse output: uinput (/dev/uinput is writable)"},
      {denied, true, KeyboardMouseOutput::XTest,
       "keyboard and mouse output: XTest on the X display (/dev/uinput: Permission denied (13))"},
      {denied, false, KeyboardMouseOutput::None,
       "keyboard and mouse output: none (/dev/uinput: Permission denied (13); no X display with XTEST)"},
  };
  for (const Case& c : cases) {
    const KeyboardMouseOutput got = ChooseKeyboardMouseOutput(c.problem, c.xtest);
    EXPECT_EQ(got, c.want) << c.line;
    EXPECT_EQ(DescribeOutputChoice(got, c.problem), c.line);
  }
}

// The real pick on this machine: /dev/uinput is missing or not writable on
// the build machines; XTest is picked when the display can be opened (a busy
// shared test display may refuse a connection, and then nothing is picked).
TEST(OutputChoice, RealSeamsNameTheirChoice) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  Environment env;
  const InjectSeams seams = CreateInjectSeams(env);
  ASSERT_TRUE(seams.input && seams.digitizer && seams.pointer);
  if (::access("/dev/uinput", W_OK) == 0) {
    EXPECT_EQ(seams.outputChoice, "keyboard and mouse output: uinput (/dev/uinput is writable)");
  } else {
    const bool xtest =
        seams.outputChoice.rfind("keyboard and mouse output: XTest on the X display (/dev/uinput: ", 0) == 0;
    const bool none = seams.outputChoice.rfind("keyboard and mouse output: none (/dev/uinput: ", 0) == 0 &&
                      seams.outputChoice.find("; no X display with XTEST)") != std::string::npos;
    EXPECT_TRUE(xtest || none) << seams.outputChoice;
    EXPECT_FALSE(seams.digitizer->Open()) << "the digitizer needs uinput";
  }
}

}  // namespace
}  // namespace platform
