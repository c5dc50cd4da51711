/*
 * Exercises foreground windows, service state and clipboard, first on a simulated desktop whose
 * state lies in files of a temporary folder, then on the Linux session itself. The simulated
 * windows and services are asked before and after their file is written, through the same object,
 * so answers must follow the file. Ids are obtained from one call and handed to the next; 0 means
 * no window.
 */
#include "platform/system/desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/environment.h"
#include "platform/core/file_io.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

Environment SimEnv(const fs::path& dir) {
  Environment env;
  env.simDir = dir;
  return env;
}

TEST(SimDesktop, ForegroundWindowAndItsVisibleChildrenComeFromTheFile) {
  testing_support::TempDir sim;
  auto windows = CreateForegroundWindows(SimEnv(sim.path()));
  EXPECT_EQ(windows->GetForegroundWindow(), 0u);  // no file: no foreground window

  // Both spellings of a child appear here, the bare path and the object. Of the four entries the
  // hidden one and the number are left out, which leaves a and b in that order.
  ASSERT_TRUE(ReplaceFileAtomically(sim.path() / "foreground.json", R"({
    "path": "/opt/frame/frame",
    "children": ["/opt/a/a", {"path": "/opt/hidden/h", "visible": false}, {"path": "/opt/b/b"}, 7]
  })"));
  DesktopWindowId fg = windows->GetForegroundWindow();
  ASSERT_NE(fg, 0u);
  EXPECT_EQ(windows->GetWindowProcessPath(fg), "/opt/frame/frame");
  std::vector<std::string> paths;
  for (DesktopWindowId child : windows->GetVisibleChildren(fg)) paths.push_back(windows->GetWindowProcessPath(child));
  EXPECT_EQ(paths, (std::vector<std::string>{"/opt/a/a", "/opt/b/b"}));
  EXPECT_EQ(windows->GetWindowProcessPath(999), "");

  // The truncated array cannot be parsed, and the answer falls back to no window instead of the
  // last good one.
  ASSERT_TRUE(ReplaceFileAtomically(sim.path() / "foreground.json", "[1,"));
  EXPECT_EQ(windows->GetForegroundWindow(), 0u);
}

TEST(SimDesktop, ServicesAreRunningOnlyWhenMarkedTrue) {
  testing_support::TempDir sim;
  auto services = CreateServiceState(SimEnv(sim.path()));
  EXPECT_FALSE(services->IsRunning("TabletInputService"));
  ASSERT_TRUE(ReplaceFileAtomically(sim.path() / "services.json",
                                    R"({"TabletInputService": true, "Off": false, "Odd": 1})"));
  EXPECT_TRUE(services->IsRunning("TabletInputService"));
  EXPECT_FALSE(services->IsRunning("Off"));
  // The number 1 is not taken for true.
  EXPECT_FALSE(services->IsRunning("Odd"));
  EXPECT_FALSE(services->IsRunning("Missing"));
}

TEST(SimDesktop, ClipboardTextsAreAppendedOnePerLine) {
  testing_support::TempDir sim;
  auto clipboard = CreateClipboard(SimEnv(sim.path()));
  ASSERT_TRUE(clipboard->SetText("first"));
  ASSERT_TRUE(clipboard->SetText("two\nlines \"中文\""));
  auto text = ReadWholeFile(sim.path() / "clipboard.jsonl");
  ASSERT_TRUE(text);
  // The newline within the second text appears as an escape, which keeps the file at one record
  // per line.
  EXPECT_EQ(*text, "{\"text\":\"first\"}\n{\"text\":\"two\\nlines \\\"中文\\\"\"}\n");
}

TEST(LinuxDesktop, NoDisplayMeansNoForegroundWindow) {
  // The value is copied into a string because the pointer from getenv may not survive the unsetenv
  // below.
  std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  unsetenv("DISPLAY");
  auto windows = CreateForegroundWindows(Environment{});
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_EQ(windows->GetForegroundWindow(), 0u);
  EXPECT_EQ(windows->GetWindowProcessPath(1), "");
  EXPECT_TRUE(windows->GetVisibleChildren(1).empty());
  EXPECT_FALSE(CreateClipboard(Environment{})->SetText("x"));
}

TEST(LinuxDesktop, AServiceRunsWhileAProcessOfThatNameRuns) {
  auto services = CreateServiceState(Environment{});
  // The kernel keeps 15 characters of our name; the full name must still match.
  EXPECT_TRUE(services->IsRunning("platform_system_test"));
  // Together with the empty name below, this shows that a name without a matching process is
  // reported as not running.
  EXPECT_FALSE(services->IsRunning("no-such-service-here"));
  EXPECT_FALSE(services->IsRunning(""));
}

}  // namespace
}  // namespace platform
