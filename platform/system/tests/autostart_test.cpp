#include "platform/system/autostart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/environment.h"
#include "platform/system/process_list.h"
#include "platform/system/process.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(AutoStartTest, EntriesRoundTripAnyPath) {
  testing_support::TempDir dir;
  auto store = platform::CreateXdgAutoStart(dir.path());
  for (std::string path : {"/opt/pen/penpanel", "/opt/my pens/pen panel", R"(/opt/q"uo\te$/x`y)", "/opt/a=b%c"}) {
    ASSERT_TRUE(store->SetEntry("penpanel", path)) << path;
    EXPECT_EQ(store->ReadEntry("penpanel").value_or("?"), path);
    EXPECT_EQ(platform::ParseDesktopExecValue(platform::DesktopExecValue(path)), path);
  }
  std::ifstream file(dir.path() / "penpanel.desktop");
  std::string first;
  std::getline(file, first);
  EXPECT_EQ(first, "[Desktop Entry]");
  EXPECT_TRUE(store->RemoveEntry("penpanel"));
  EXPECT_EQ(store->ReadEntry("penpanel").value_or("?"), "");
}

TEST(AutoStartTest, MissingListCannotBeReadOrWritten) {
  testing_support::TempDir dir;
  auto store = platform::CreateXdgAutoStart(dir.path() / "absent");
  const platform::Result<void> set = store->SetEntry("penpanel", "/opt/pen/penpanel");
  ASSERT_FALSE(set);
  EXPECT_EQ(set.error().code, ENOENT);
  EXPECT_EQ(set.error().context, "write " + (dir.path() / "absent").string());
  EXPECT_FALSE(store->ReadEntry("penpanel"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "absent"));
  const platform::Result<void> escape = platform::CreateXdgAutoStart(dir.path())->SetEntry("../escape", "/x");
  ASSERT_FALSE(escape);
  EXPECT_EQ(escape.error().Text(), "'../escape' is no autostart entry name");
}

// The user's own list: $XDG_CONFIG_HOME/autostart, else ~/.config/autostart, made at the first write.
TEST(AutoStartTest, UserListFollowsTheConfigFolderAndIsMadeOnWrite) {
  testing_support::TempDir dir;
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string savedConfig = oldConfig ? oldConfig : "";
  setenv("HOME", (dir.path() / "home").c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(platform::UserAutoStartDir(), dir.path() / "home/.config/autostart");
  setenv("XDG_CONFIG_HOME", (dir.path() / "config").c_str(), 1);
  const auto folder = dir.path() / "config/autostart";
  EXPECT_EQ(platform::UserAutoStartDir(), folder);

  auto store = platform::CreateAutoStart(platform::Environment{});
  EXPECT_FALSE(store->ReadEntry("penpanel"));  // no list yet, and reading makes none
  EXPECT_FALSE(std::filesystem::exists(folder));
  ASSERT_TRUE(store->SetEntry("penpanel", "/opt/pen/penpanel"));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "penpanel.desktop"));
  EXPECT_EQ(store->ReadEntry("penpanel").value_or("?"), "/opt/pen/penpanel");

  setenv("HOME", oldHome.c_str(), 1);
  if (oldConfig) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

TEST(ProcessListTest, ListsThisProcessWithItsExecutableAndModules) {
  const uint32_t me = platform::CurrentPid();
  const std::string exe = std::filesystem::path(platform::GetProcessImagePath(me)).filename().string();
  bool found = false;
  for (const auto& p : platform::ListProcesses()) found |= p.pid == me && p.exeName == exe;
  EXPECT_TRUE(found);
  auto modules = platform::ListProcessModules(me);
  ASSERT_FALSE(modules.empty());
  EXPECT_EQ(modules.front().name, exe);
  const platform::Result<void> group = platform::KillProcess(0);
  ASSERT_FALSE(group);
  EXPECT_EQ(group.error().code, ESRCH);
  EXPECT_EQ(platform::GetProcessUid(me).value_or(~0u), platform::CurrentUid());
  EXPECT_FALSE(platform::GetProcessUid(0));
}

}  // namespace
