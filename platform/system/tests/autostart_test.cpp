#include "platform/system/autostart.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/system/process_list.h"
#include "platform/system/process.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(AutoStartTest, EntriesRoundTripAnyPath) {
  testing_support::TempDir dir;
  auto store = platform::CreateXdgAutoStart(dir.path());
  for (std::string path : {"/opt/pen/penpanel", "/opt/my pens/pen panel", R"(/opt/q"uo\te$/x`y)", "/opt/a=b%c"}) {
    ASSERT_TRUE(store->SetEntry("penpanel", path)) << path;
    std::string read;
    ASSERT_TRUE(store->ReadEntry("penpanel", read));
    EXPECT_EQ(read, path);
    EXPECT_EQ(platform::ParseDesktopExecValue(platform::DesktopExecValue(path)), path);
  }
  std::ifstream file(dir.path() / "penpanel.desktop");
  std::string first;
  std::getline(file, first);
  EXPECT_EQ(first, "[Desktop Entry]");
  EXPECT_TRUE(store->RemoveEntry("penpanel"));
  std::string read = "x";
  EXPECT_TRUE(store->ReadEntry("penpanel", read));
  EXPECT_EQ(read, "");
}

TEST(AutoStartTest, MissingListCannotBeReadOrWritten) {
  testing_support::TempDir dir;
  auto store = platform::CreateXdgAutoStart(dir.path() / "absent");
  std::string read;
  EXPECT_FALSE(store->SetEntry("penpanel", "/opt/pen/penpanel"));
  EXPECT_FALSE(store->ReadEntry("penpanel", read));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "absent"));
  EXPECT_FALSE(platform::CreateXdgAutoStart(dir.path())->SetEntry("../escape", "/x"));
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
  EXPECT_FALSE(platform::KillProcess(0));
}

}  // namespace
