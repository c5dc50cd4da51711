// The desktop requests of key functions: the simulation's record, and the
// desktop backend's refusals that need no program to run.

#include "penhost/keys/key_shell.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "penhost/keys/desktop_key_shell.h"
#include "platform/core/environment.h"
#include "platform/system/clipboard.h"
#include "tests/support/temp_dir.h"

namespace pk = penhost::keys;

namespace {

TEST(KeyShellTest, SimulationRecordsEveryRequestAsOneLine) {
  testing_support::TempDir dir;
  platform::Environment env;
  env.simDir = dir.path();
  std::unique_ptr<platform::IClipboard> clipboard = platform::CreateClipboard(env);
  std::unique_ptr<pk::IKeyShell> shell = pk::CreateKeyShell(env, *clipboard);
  int error = -1;
  EXPECT_TRUE(shell->OpenWithShell("www.example.com"));
  EXPECT_TRUE(shell->LockSession());
  EXPECT_TRUE(shell->OpenTaskManager());
  EXPECT_TRUE(shell->StartProgram("/opt/plug", {"Json=x JsonEnd", "two"}, error));
  EXPECT_EQ(error, 0);
  std::ifstream in(dir.path() / pk::kSimShellFile);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{R"({"open":"www.example.com"})", R"({"lock":true})",
                                             R"({"taskmgr":true})",
                                             R"({"args":["Json=x JsonEnd","two"],"start":"/opt/plug"})"}));
}

TEST(KeyShellTest, DesktopRefusesWhatItCannotOpenSafely) {
  std::unique_ptr<platform::IClipboard> clipboard = platform::CreateClipboard(platform::Environment{});
  std::unique_ptr<pk::IKeyShell> shell = pk::CreateDesktopKeyShell(*clipboard);
  EXPECT_FALSE(shell->OpenWithShell(""));
  EXPECT_FALSE(shell->OpenWithShell("--help"));  // would be an option of the opener
  int error = 0;
  EXPECT_FALSE(shell->StartProgram("", {}, error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(shell->StartProgram("/nonexistent/plug-in", {"Json=JsonEnd"}, error));
  EXPECT_NE(error, 0);
}

}  // namespace
