#include "platform/system/autostart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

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

  const char* oldDirs = std::getenv("XDG_CONFIG_DIRS");
  const std::string savedDirs = oldDirs ? oldDirs : "";
  setenv("XDG_CONFIG_DIRS", (dir.path() / "xdg").c_str(), 1);
  auto store = platform::CreateAutoStart(platform::Environment{});
  EXPECT_EQ(store->ReadEntry("penpanel").value_or("?"), "");  // no list yet, and reading makes none
  EXPECT_FALSE(std::filesystem::exists(folder));
  ASSERT_TRUE(store->SetEntry("penpanel", "/opt/pen/penpanel"));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "penpanel.desktop"));
  EXPECT_EQ(store->ReadEntry("penpanel").value_or("?"), "/opt/pen/penpanel");

  setenv("HOME", oldHome.c_str(), 1);
  if (oldDirs) setenv("XDG_CONFIG_DIRS", savedDirs.c_str(), 1);
  else unsetenv("XDG_CONFIG_DIRS");
  if (oldConfig) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A system install's entry is turned off for one user by a hidden user entry
// and on again by removing it; the system's file is never touched.
TEST(AutoStartTest, UserListOverTheSystemList) {
  testing_support::TempDir dir;
  const auto user = dir.path() / "user";
  const auto first = dir.path() / "xdg1";
  const auto second = dir.path() / "xdg2";
  std::filesystem::create_directories(second);
  const std::string systemText = "[Desktop Entry]\nType=Application\nName=penpanel\nExec=/opt/pen/penpanel\n";
  std::ofstream(second / "penpanel.desktop") << systemText;
  auto store = platform::CreateLayeredAutoStart(user, {first, second});

  EXPECT_EQ(store->ReadEntry("penpanel").value_or("?"), "/opt/pen/penpanel") << "the system entry, no user list";
  EXPECT_FALSE(std::filesystem::exists(user));

  ASSERT_TRUE(store->RemoveEntry("penpanel"));
  EXPECT_EQ(store->ReadEntry("penpanel").value_or("?"), "");
  const std::string hidden = ReadText(user / "penpanel.desktop");
  EXPECT_NE(hidden.find("\nHidden=true\n"), std::string::npos) << hidden;
  EXPECT_EQ(ReadText(second / "penpanel.desktop"), systemText);

  ASSERT_TRUE(store->SetEntry("PenPanel", "/opt/pen/penpanel"));
  EXPECT_FALSE(std::filesystem::exists(user / "penpanel.desktop")) << "the system entry starts it again";
  EXPECT_EQ(store->ReadEntry("penpanel").value_or("?"), "/opt/pen/penpanel");
  ASSERT_TRUE(store->SetEntry("penpanel", "/opt/pen/penpanel")) << "on while on";

  // Another copy of the program: the user's own entry wins over the system's.
  ASSERT_TRUE(store->SetEntry("penpanel", "/home/u/pen/penpanel"));
  EXPECT_EQ(store->ReadEntry("penpanel").value_or("?"), "/home/u/pen/penpanel");
  ASSERT_TRUE(store->RemoveEntry("penpanel"));
  EXPECT_EQ(store->ReadEntry("penpanel").value_or("?"), "");

  // The first system folder holding the entry decides: a hidden one there deletes it.
  std::filesystem::create_directories(first);
  std::ofstream(first / "penpanel.desktop") << "[Desktop Entry]\nType=Application\nName=penpanel\nHidden=true\n";
  std::filesystem::remove(user / "penpanel.desktop");
  EXPECT_EQ(store->ReadEntry("penpanel").value_or("?"), "");
  ASSERT_TRUE(store->SetEntry("penpanel", "/opt/pen/penpanel"));
  EXPECT_EQ(store->ReadEntry("penpanel").value_or("?"), "/opt/pen/penpanel");
  EXPECT_TRUE(std::filesystem::exists(user / "penpanel.desktop"));

  // Without a system entry, off removes the user's entry.
  ASSERT_TRUE(store->RemoveEntry("penpanel"));
  EXPECT_FALSE(std::filesystem::exists(user / "penpanel.desktop"));
  EXPECT_FALSE(store->RemoveEntry("../x"));
}

// The system folders: each of $XDG_CONFIG_DIRS (default /etc/xdg), below the test root when one is set.
TEST(AutoStartTest, SystemFoldersFollowTheConfigDirsAndTheRoot) {
  const char* oldDirs = std::getenv("XDG_CONFIG_DIRS");
  const std::string savedDirs = oldDirs ? oldDirs : "";
  const char* oldRoot = std::getenv("PENSUITE_SYSTEM_ROOT");
  const std::string savedRoot = oldRoot ? oldRoot : "";
  using Dirs = std::vector<std::filesystem::path>;
  unsetenv("XDG_CONFIG_DIRS");
  unsetenv("PENSUITE_SYSTEM_ROOT");
  EXPECT_EQ(platform::SystemAutoStartDirs(), Dirs{"/etc/xdg/autostart"});
  setenv("XDG_CONFIG_DIRS", "/etc/xdg/a:relative:/usr/etc", 1);
  EXPECT_EQ(platform::SystemAutoStartDirs(), (Dirs{"/etc/xdg/a/autostart", "/usr/etc/autostart"}));
  setenv("PENSUITE_SYSTEM_ROOT", "/tmp/root", 1);
  EXPECT_EQ(platform::SystemAutoStartDirs(), (Dirs{"/tmp/root/etc/xdg/a/autostart", "/tmp/root/usr/etc/autostart"}));
  if (oldDirs) setenv("XDG_CONFIG_DIRS", savedDirs.c_str(), 1);
  else unsetenv("XDG_CONFIG_DIRS");
  if (oldRoot) setenv("PENSUITE_SYSTEM_ROOT", savedRoot.c_str(), 1);
  else unsetenv("PENSUITE_SYSTEM_ROOT");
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
