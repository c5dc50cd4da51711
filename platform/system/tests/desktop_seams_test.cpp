/*
 * Runs the desktop interfaces in two settings: with a simulation folder, where foreground.json and
 * services.json supply the answers and clipboard.jsonl takes the copied texts, and with a plain
 * Environment that asks the running Linux system. The window and service tests create their object
 * first and write the file afterwards, so a change of the file must be noticed without a new
 * object. Window ids do not stand in the file: a test takes them from the foreground, child or
 * cursor call and passes them back to read a path or pid, with 0 for no window.
 */
#include "platform/system/desktop_seams.h"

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

  // A child is a bare path or an object with a path, and counts as visible unless it says
  // otherwise. The hidden one and the number 7 are dropped, so four entries give two windows, in
  // file order.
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
  // An id that belongs to no window gives an empty path.
  EXPECT_EQ(windows->GetWindowProcessPath(999), "");

  // Text that does not parse counts like a missing file; the window read before is not kept.
  ASSERT_TRUE(ReplaceFileAtomically(sim.path() / "foreground.json", "[1,"));
  EXPECT_EQ(windows->GetForegroundWindow(), 0u);
}

// One state of foreground.json and the answers it must give. Pid 0 and an empty path stand for
// unknown as well as for no window.
struct UnderCursorCase {
  const char* name;
  const char* file;  // foreground.json, nullptr for none
  uint32_t foregroundPid;
  uint32_t underPid;
  const char* underPath;
  bool underIsForeground;
};

TEST(SimDesktop, WindowUnderTheCursorAndProcessIdsComeFromTheFile) {
  const UnderCursorCase cases[] = {
      {"no file", nullptr, 0, 0, "", false},
      {"no object", "[1, 2]", 0, 0, "", false},
      {"foreground only: it is under the cursor", R"({"path": "/opt/a/a", "pid": 40})", 40, 40, "/opt/a/a", true},
      {"foreground without a pid", R"({"path": "/opt/a/a"})", 0, 0, "/opt/a/a", true},
      {"another window under the cursor",
       R"({"path": "/opt/a/a", "pid": 40, "underCursor": {"pid": 41, "path": "/opt/paint/krita"}})", 40, 41,
       "/opt/paint/krita", false},
      {"odd types count as unknown",
       R"({"path": 3, "pid": "40", "underCursor": {"pid": -1, "path": ["x"]}})", 0, 0, "", false},
      {"underCursor of another type is ignored", R"({"path": "/opt/a/a", "pid": 40, "underCursor": 41})", 40, 40,
       "/opt/a/a", true},
  };
  testing_support::TempDir sim;
  auto windows = CreateForegroundWindows(SimEnv(sim.path()));  // one object: its cache must follow the file
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts without a file, whatever the row before left; removing a missing file is no
    // error here.
    fs::remove(sim.path() / "foreground.json");
    if (c.file) {
      ASSERT_TRUE(ReplaceFileAtomically(sim.path() / "foreground.json", c.file));
    }
    const DesktopWindowId fg = windows->GetForegroundWindow();
    const DesktopWindowId under = windows->GetWindowUnderCursor();
    EXPECT_EQ(windows->GetWindowProcessId(fg), c.foregroundPid);
    EXPECT_EQ(windows->GetWindowProcessId(under), c.underPid);
    EXPECT_EQ(windows->GetWindowProcessPath(under), c.underPath);
    // Without any window both ids are 0 and therefore equal; the test for nonzero keeps such rows
    // false.
    EXPECT_EQ(under != 0 && under == fg, c.underIsForeground);
  }
}

// Activation in the simulation is a rewrite of foreground.json. Here pid 40 is in front and 41
// under the cursor; afterwards 41 is both, and the children of 40 are gone.
TEST(SimDesktop, ActivatingTheWindowUnderTheCursorMakesItTheForegroundWindow) {
  testing_support::TempDir sim;
  const fs::path file = sim.path() / "foreground.json";
  auto windows = CreateForegroundWindows(SimEnv(sim.path()));
  EXPECT_FALSE(windows->ActivateWindow(1));  // no desktop at all

  ASSERT_TRUE(ReplaceFileAtomically(file, R"({"path": "/opt/a/a", "pid": 40, "children": ["/opt/c/c"],
    "underCursor": {"pid": 41, "path": "/opt/paint/krita"}})"));
  const DesktopWindowId fg = windows->GetForegroundWindow();
  EXPECT_TRUE(windows->ActivateWindow(fg));  // already in front: the file stays
  // Pid 41 is still a window of its own under the cursor, so activating the foreground window
  // replaced nothing.
  EXPECT_EQ(windows->GetWindowProcessId(windows->GetWindowUnderCursor()), 41u);
  // A child has a valid id but cannot be activated. If the list were empty, at(0) would throw and
  // fail the test.
  EXPECT_FALSE(windows->ActivateWindow(windows->GetVisibleChildren(fg).at(0)));

  ASSERT_TRUE(windows->ActivateWindow(windows->GetWindowUnderCursor()));
  const DesktopWindowId now = windows->GetForegroundWindow();
  EXPECT_EQ(windows->GetWindowProcessId(now), 41u);
  EXPECT_EQ(windows->GetWindowProcessPath(now), "/opt/paint/krita");
  EXPECT_EQ(windows->GetWindowUnderCursor(), now);
  EXPECT_TRUE(windows->GetVisibleChildren(now).empty());  // the children were the old window's
  // Another process (a test, the demo) reads the same answer from the file.
  auto other = CreateForegroundWindows(SimEnv(sim.path()));
  EXPECT_EQ(other->GetWindowProcessId(other->GetForegroundWindow()), 41u);
}

// Only the JSON value true counts: false, the number 1, a name that is not listed and a missing
// file all mean not running.
TEST(SimDesktop, ServicesAreRunningOnlyWhenMarkedTrue) {
  testing_support::TempDir sim;
  auto services = CreateServiceState(SimEnv(sim.path()));
  EXPECT_FALSE(services->IsRunning("TabletInputService"));
  ASSERT_TRUE(ReplaceFileAtomically(sim.path() / "services.json",
                                    R"({"TabletInputService": true, "Off": false, "Odd": 1})"));
  EXPECT_TRUE(services->IsRunning("TabletInputService"));
  EXPECT_FALSE(services->IsRunning("Off"));
  EXPECT_FALSE(services->IsRunning("Odd"));
  EXPECT_FALSE(services->IsRunning("Missing"));
}

// Each text becomes one JSON object on its own line, so a newline inside a text has to be escaped
// or it would split the record. The Chinese characters are written as they are.
TEST(SimDesktop, ClipboardTextsAreAppendedOnePerLine) {
  testing_support::TempDir sim;
  auto clipboard = CreateClipboard(SimEnv(sim.path()));
  ASSERT_TRUE(clipboard->SetText("first"));
  ASSERT_TRUE(clipboard->SetText("two\nlines \"中文\""));
  auto text = ReadWholeFile(sim.path() / "clipboard.jsonl");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "{\"text\":\"first\"}\n{\"text\":\"two\\nlines \\\"中文\\\"\"}\n");
}

TEST(LinuxDesktop, NoDisplayMeansNoForegroundWindow) {
  std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  unsetenv("DISPLAY");
  auto windows = CreateForegroundWindows(Environment{});
  // DISPLAY is back before the checks run. Where the session has a display, they rely on the
  // object having settled the question when it was created.
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_EQ(windows->GetForegroundWindow(), 0u);
  EXPECT_EQ(windows->GetWindowProcessPath(1), "");
  EXPECT_TRUE(windows->GetVisibleChildren(1).empty());
}

// The test looks for its own process, so the name must match the test program's. It has 20
// characters, of which the kernel's short name holds the first 15, platform_system.
TEST(LinuxDesktop, AServiceRunsWhileAProcessOfThatNameRuns) {
  auto services = CreateServiceState(Environment{});
  // The kernel keeps 15 characters of our name; the full name must still match.
  EXPECT_TRUE(services->IsRunning("platform_system_test"));
  EXPECT_FALSE(services->IsRunning("no-such-service-here"));
  // An empty name matches no process, although every name begins with it.
  EXPECT_FALSE(services->IsRunning(""));
}

}  // namespace
}  // namespace platform
