// The pen path's caching layer over the foreground-window backends: what it
// reads again and when, on a counting fake, and the X11 backend's change
// count against an Xvfb of the test's own (the root's _NET_ACTIVE_WINDOW is
// set here as a window manager would; other tests on the shared display set
// it too).

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>

#include "platform/core/clock.h"
#include "platform/core/environment.h"
#include "platform/core/file_io.h"
#include "platform/system/foreground_windows.h"
#include "platform/system/process.h"
#include "tests/support/child_process.h"
#include "tests/support/private_x_server.h"
#include "tests/support/temp_dir.h"

// Last: Xlib's macros clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {
namespace {

// A desktop whose answers and change count the test sets; counts the reads.
class CountingDesktop final : public IForegroundWindows {
 public:
  DesktopWindowId GetForegroundWindow() override { return ++reads["fg"], foreground; }
  std::string GetWindowProcessPath(DesktopWindowId) override { return ++reads["path"], path; }
  std::vector<DesktopWindowId> GetVisibleChildren(DesktopWindowId) override { return ++reads["children"], children; }
  DesktopWindowId GetWindowUnderCursor() override { return ++reads["under"], under; }
  uint32_t GetWindowProcessId(DesktopWindowId) override { return ++reads["pid"], pid; }
  bool ActivateWindow(DesktopWindowId) override { return ++reads["activate"], true; }
  uint64_t ChangeCount() override { return changes; }

  std::map<std::string, int> reads;
  uint64_t changes = 1;
  DesktopWindowId foreground = 5, under = 7;
  std::string path = "/opt/paint/paint";
  std::vector<DesktopWindowId> children{8, 9};
  uint32_t pid = 41;
};

class CachedForegroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<ManualClock>();
    InstallClock(clock);
    auto inner = std::make_unique<CountingDesktop>();
    fake = inner.get();
    cached = CreateCachedForegroundWindows(std::move(inner));
  }
  void TearDown() override { InstallClock(std::make_shared<SystemClock>()); }
  // Every answer of the foreground application, as the pen path asks them.
  void AskAll() {
    EXPECT_EQ(cached->GetForegroundWindow(), fake->foreground);
    EXPECT_EQ(cached->GetWindowProcessPath(5), fake->path);
    EXPECT_EQ(cached->GetVisibleChildren(5), fake->children);
    EXPECT_EQ(cached->GetWindowProcessId(5), fake->pid);
  }

  std::shared_ptr<ManualClock> clock;
  CountingDesktop* fake = nullptr;
  std::unique_ptr<IForegroundWindows> cached;
};

TEST_F(CachedForegroundTest, AnswersStandUntilTheDesktopChanges) {
  AskAll();
  AskAll();
  const std::map<std::string, int> once{{"fg", 1}, {"path", 1}, {"children", 1}, {"pid", 1}};
  EXPECT_EQ(fake->reads, once);

  fake->changes = 2;
  fake->foreground = 6;
  fake->path = "/opt/other/other";
  AskAll();
  const std::map<std::string, int> twice{{"fg", 2}, {"path", 2}, {"children", 2}, {"pid", 2}};
  EXPECT_EQ(fake->reads, twice);

  // Activating a window changes the foreground before its notice arrives.
  EXPECT_TRUE(cached->ActivateWindow(6));
  AskAll();
  EXPECT_EQ(fake->reads["fg"], 3);
}

TEST_F(CachedForegroundTest, WindowUnderCursorIsReadOnTipDownOrWhenOld) {
  struct Step {
    uint64_t advanceMs;
    bool fresh;
    uint64_t changes;
    int reads;  // reads of the window under the cursor so far
  };
  const Step steps[] = {
      {0, false, 1, 1},                       // nothing read yet
      {5, false, 1, 1},                       // hover a moment later: the last reading
      {kSampleWindowMaxAgeMs - 5, false, 1, 1},  // at the age limit still
      {1, false, 1, 2},                       // older: read again
      {1, true, 1, 3},                        // tip-down: read now
      {1, false, 2, 4},                       // the desktop changed
      {1, false, 2, 4},
  };
  for (const Step& s : steps) {
    clock->Advance(std::chrono::milliseconds(s.advanceMs));
    fake->changes = s.changes;
    EXPECT_EQ(cached->GetSampleWindowUnderCursor(s.fresh), 7u);
    EXPECT_EQ(fake->reads["under"], s.reads) << "after " << s.advanceMs << " ms, fresh " << s.fresh;
  }
  // The plain call always reads.
  EXPECT_EQ(cached->GetWindowUnderCursor(), 7u);
  EXPECT_EQ(fake->reads["under"], 5);
}

// The simulation counts the rewrites of its file: answers stand until the next one.
TEST(CachedForegroundWindows, SimulationIsReadAgainWhenItsFileChanges) {
  testing_support::TempDir sim;
  Environment env;
  env.simDir = sim.path();
  ASSERT_TRUE(ReplaceFileAtomically(sim.path() / "foreground.json", R"({"path": "/opt/a/a"})"));
  auto cached = CreateCachedForegroundWindows(CreateForegroundWindows(env));
  const DesktopWindowId first = cached->GetForegroundWindow();
  EXPECT_NE(first, 0u);
  EXPECT_EQ(cached->GetWindowProcessPath(first), "/opt/a/a");
  const uint64_t count = cached->ChangeCount();
  EXPECT_EQ(cached->ChangeCount(), count);
  ASSERT_TRUE(ReplaceFileAtomically(sim.path() / "foreground.json", R"({"path": "/opt/b/b"})"));
  EXPECT_NE(cached->ChangeCount(), count);
  const DesktopWindowId second = cached->GetForegroundWindow();
  EXPECT_EQ(cached->GetWindowProcessPath(second), "/opt/b/b");
}

// An X server of this test alone (its number in DISPLAY while it lives) and a connection to it.
class OwnXServer {
 public:
  OwnXServer() {
    if (!m_Server.name().empty()) m_Display = XOpenDisplay(m_Server.name().c_str());
  }
  ~OwnXServer() {
    if (m_Display) XCloseDisplay(m_Display);
  }
  Display* display() const { return m_Display; }

 private:
  testing_support::PrivateXServer m_Server;
  Display* m_Display = nullptr;
};

void SetCardinal(Display* d, Window w, const char* name, Atom type, unsigned long value) {
  XChangeProperty(d, w, XInternAtom(d, name, False), type, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&value), 1);
}

// The X server's notices move the count: the active window, a window's pid,
// a window shown below the foreground window. Nothing else does.
TEST(X11ChangeCount, FollowsTheServersNotices) {
  OwnXServer server;
  Display* d = server.display();
  if (!d) GTEST_SKIP() << "no Xvfb";
  const Window root = DefaultRootWindow(d);
  const Window a = XCreateSimpleWindow(d, root, 0, 0, 100, 100, 0, 0, 0);
  const Window b = XCreateSimpleWindow(d, root, 200, 0, 100, 100, 0, 0, 0);
  const Window inner = XCreateSimpleWindow(d, a, 10, 10, 10, 10, 0, 0, 0);
  SetCardinal(d, a, "_NET_WM_PID", XA_CARDINAL, CurrentPid());
  SetCardinal(d, b, "_NET_WM_PID", XA_CARDINAL, CurrentPid());
  XMapWindow(d, a);
  XMapWindow(d, b);
  SetCardinal(d, root, "_NET_ACTIVE_WINDOW", XA_WINDOW, a);
  XSync(d, False);

  auto windows = CreateForegroundWindows(Environment{});
  auto cached = CreateCachedForegroundWindows(CreateForegroundWindows(Environment{}));
  windows->ChangeCount();
  ASSERT_EQ(windows->GetForegroundWindow(), a);
  EXPECT_TRUE(windows->GetVisibleChildren(a).empty());
  EXPECT_EQ(windows->GetWindowProcessId(b), CurrentPid());
  // Settled: nothing changes while nothing happens.
  uint64_t count = windows->ChangeCount();
  ASSERT_TRUE(testing_support::WaitUntil([&] {
    const uint64_t now = windows->ChangeCount();
    const bool same = now == count;
    count = now;
    return same;
  }));

  auto movesAfter = [&](auto change) {
    const uint64_t before = windows->ChangeCount();
    change();
    XSync(d, False);
    return testing_support::WaitUntil([&] { return windows->ChangeCount() != before; });
  };
  EXPECT_TRUE(movesAfter([&] { SetCardinal(d, root, "_NET_ACTIVE_WINDOW", XA_WINDOW, b); }));
  EXPECT_TRUE(testing_support::WaitUntil([&] { return cached->GetForegroundWindow() == b; }));
  EXPECT_TRUE(movesAfter([&] { SetCardinal(d, b, "_NET_WM_PID", XA_CARDINAL, 1); }));
  EXPECT_TRUE(movesAfter([&] { XMapWindow(d, inner); }));
  EXPECT_EQ(windows->GetVisibleChildren(a), std::vector<DesktopWindowId>{inner});

}

// Without the active-window property the foreground follows the focus, of
// which the server tells no bystander: nothing may be kept.
TEST(X11ChangeCount, CountsEveryCallWithoutAWindowManager) {
  OwnXServer server;
  if (!server.display()) GTEST_SKIP() << "no Xvfb";
  auto windows = CreateForegroundWindows(Environment{});
  windows->GetForegroundWindow();
  EXPECT_NE(windows->ChangeCount(), windows->ChangeCount());
}

}  // namespace
}  // namespace platform
