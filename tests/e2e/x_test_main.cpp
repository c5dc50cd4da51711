/*
 * Chooses between the caller's body and a plain gtest run whose global environment skips
 * everything, depending on whether the X session came up.
 */
#include "tests/e2e/x_test_main.h"

#include "tests/e2e/x_session.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace e2e {
namespace {

class NoDisplay : public ::testing::Environment {
public:
  void SetUp() override {
    GTEST_SKIP() << "no Xvfb: these tests need an X server";
  }
};

} // namespace

int RunOnPrivateX(
    int argc, char **argv,
    const std::function<int(XSession &session,
                            const std::filesystem::path &scratch)> &body) {
  ::testing::InitGoogleTest(&argc, argv);
  // Declared before the session, so the folder with the server's log outlives the server.
  testing_support::TempDir dir;
  XSession session(dir.path() / "xvfb.log");
  if (!session.Ready()) {
    ::testing::AddGlobalTestEnvironment(new NoDisplay);
    return RUN_ALL_TESTS();
  }
  // Must precede the body, since a QApplication reads both variables when it is constructed.
  setenv("DISPLAY", session.Name().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  return body(session, dir.path());
}

} // namespace e2e
