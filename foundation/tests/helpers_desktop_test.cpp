#include "foundation/desktop_helpers.h"

#include <gtest/gtest.h>

#include "platform/core/environment.h"
#include "platform/core/file_io.h"
#include "platform/system/foreground_windows.h"
#include "tests/support/temp_dir.h"

namespace foundation {
namespace {
namespace fs = std::filesystem;

TEST(ZShellList, ListsLowerCasedTitlesAndIgnoresOtherElements) {
  testing_support::TempDir tmp;
  ASSERT_TRUE(platform::ReplaceFileAtomically(tmp.path() / "shell.js", R"(["Explorer", 5, {"x": 1}, "frame.host"])"));
  ZShellList list(tmp.path() / "shell.js");
  EXPECT_TRUE(list.IsListed("/opt/win/EXPLORER.exe"));
  EXPECT_TRUE(list.IsListed("C:\\Windows\\explorer"));
  EXPECT_TRUE(list.IsListed("/opt/frame.host.bin"));  // title: all before the last point
  EXPECT_FALSE(list.IsListed("/opt/other/app"));
  EXPECT_FALSE(list.IsListed("/opt/5"));
}

TEST(ZShellList, AMissingOrMalformedFileIsRememberedAsAnEmptyList) {
  testing_support::TempDir tmp;
  ZShellList missing(tmp.path() / "shell.js");
  EXPECT_FALSE(missing.IsListed("/opt/a/explorer"));
  ASSERT_TRUE(platform::ReplaceFileAtomically(tmp.path() / "shell.js", R"(["explorer"])"));
  EXPECT_FALSE(missing.IsListed("/opt/a/explorer"));  // read once, not per call

  ASSERT_TRUE(platform::ReplaceFileAtomically(tmp.path() / "object.js", R"({"explorer": true})"));
  EXPECT_FALSE(ZShellList(tmp.path() / "object.js").IsListed("/opt/a/explorer"));
}

// Counts the child walks of the simulated desktop.
class CountingWindows final : public platform::IForegroundWindows {
 public:
  explicit CountingWindows(std::unique_ptr<platform::IForegroundWindows> inner) : m_Inner(std::move(inner)) {}
  platform::DesktopWindowId GetForegroundWindow() override { return m_Inner->GetForegroundWindow(); }
  std::string GetWindowProcessPath(platform::DesktopWindowId w) override { return m_Inner->GetWindowProcessPath(w); }
  std::vector<platform::DesktopWindowId> GetVisibleChildren(platform::DesktopWindowId w) override {
    ++walks;
    return m_Inner->GetVisibleChildren(w);
  }
  platform::DesktopWindowId GetWindowUnderCursor() override { return m_Inner->GetWindowUnderCursor(); }
  uint32_t GetWindowProcessId(platform::DesktopWindowId w) override { return m_Inner->GetWindowProcessId(w); }
  bool ActivateWindow(platform::DesktopWindowId w) override { return m_Inner->ActivateWindow(w); }
  int walks = 0;

 private:
  std::unique_ptr<platform::IForegroundWindows> m_Inner;
};

struct ForegroundCase {
  const char* name;
  const char* foreground;  // foreground.json, nullptr for none
  const char* expected;
  bool childrenLookedAt;
};

TEST(GetForegroundAppPath, RulesOverTheSimulatedDesktop) {
  const ForegroundCase cases[] = {
      {"no foreground window", nullptr, "", false},
      {"listed program keeps its own path",
       R"({"path": "/opt/shell/Explorer.exe", "children": ["/opt/app/hosted"]})", "/opt/shell/Explorer.exe",
       false},
      {"last visible child wins",
       R"({"path": "/opt/frame/frame", "children": ["/opt/a/a", "/opt/b/b", {"path": "/opt/c/c", "visible": false}]})",
       "/opt/b/b", true},
      {"children without a path do not count",
       R"({"path": "/opt/frame/frame", "children": ["/opt/a/a", ""]})", "/opt/a/a", true},
      {"no visible child gives the own path",
       R"({"path": "/opt/frame/frame", "children": [{"path": "/opt/c/c", "visible": false}, ""]})",
       "/opt/frame/frame", true},
      {"no children", R"({"path": "/opt/solo/solo"})", "/opt/solo/solo", true},
  };
  testing_support::TempDir tmp;
  ASSERT_TRUE(platform::ReplaceFileAtomically(tmp.path() / "shell.js", R"(["explorer"])"));
  ZShellList shell(tmp.path() / "shell.js");
  platform::Environment env;
  env.simDir = tmp.path();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(tmp.path() / "foreground.json");
    if (c.foreground) {
      ASSERT_TRUE(platform::ReplaceFileAtomically(tmp.path() / "foreground.json", c.foreground));
    }
    CountingWindows windows(platform::CreateForegroundWindows(env));
    EXPECT_EQ(GetForegroundAppPath(windows, shell), c.expected);
    EXPECT_EQ(windows.walks, c.childrenLookedAt ? 1 : 0);
  }
}

}  // namespace
}  // namespace foundation
