// The real penkill against real processes that load the suite's Wintab
// library: the holders of a system copy are ended by process id; a program
// with its own copy, another instance of a holder's program, another user's
// process and Penkill's caller are spared.

#include "InstallUpdateUninstall/penkill/penkill.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "InstallUpdateUninstall/common/wintab_paths.h"
#include "InstallUpdateUninstall/tests/tool_fixture.h"
#include "platform/system/process.h"
#include "platform/system/process_list.h"
#include "tests/support/child_process.h"

namespace {
namespace fs = std::filesystem;
using testing_support::ChildProcess;

constexpr uid_t kNobody = 65534;

bool Maps(pid_t pid, const fs::path& file) {
  for (const auto& m : platform::ListProcessModules(static_cast<uint32_t>(pid))) {
    if (m.path == fs::weakly_canonical(file).string()) return true;
  }
  return false;
}

class PenkillTest : public ::testing::Test {
 protected:
  PenkillTest() : m_Root(platform::IsRunAsAdmin()) {
    setenv(tools::kSystemRootVariable, m_Root.path().c_str(), 1);
    // Another user's process must be able to reach the files.
    chmod(m_Root.path().c_str(), 0755);
    m_System = tools::WintabSystemCopy(tools::kSystem32Dir);
    m_Wow = tools::WintabSystemCopy(tools::kSysWow64Dir);
    for (const fs::path& copy : {m_System, m_Wow, m_Root.path() / "app/libwintab32.so"}) {
      fs::create_directories(copy.parent_path());
      fs::copy_file(WINTAB_LIBRARY, copy, fs::copy_options::overwrite_existing);
    }
    m_Painter = m_Root.path() / ("painter" + std::to_string(getpid()));
    fs::copy_file(WINTAB_HOLDER, m_Painter);
  }
  ~PenkillTest() override { unsetenv(tools::kSystemRootVariable); }

  tool_test::ScopedRoot m_Root;
  fs::path m_System, m_Wow, m_Painter;
};

TEST_F(PenkillTest, EndsTheHoldersOfASystemCopyOnly) {
  ChildProcess holder(m_Painter, {"load", m_System.string()});
  ChildProcess wowHolder(m_Painter, {"load", m_Wow.string()});
  ChildProcess ownCopy(m_Painter, {"load", (m_Root.path() / "app/libwintab32.so").string()});
  ChildProcess idle(m_Painter, {"map", (m_Root.path() / "app/libwintab32.so").string()});
  ASSERT_TRUE(testing_support::WaitUntil([&] {
    return Maps(holder.pid(), m_System) && Maps(wowHolder.pid(), m_Wow) &&
           Maps(ownCopy.pid(), m_Root.path() / "app/libwintab32.so");
  })) << "the holders did not load the library";

  ChildProcess penkill(testing_support::BinPath("penkill"), {});
  EXPECT_EQ(penkill.WaitExit(10000), 0);
  EXPECT_EQ(holder.WaitExit(5000), 128 + SIGKILL);
  EXPECT_EQ(wowHolder.WaitExit(5000), 128 + SIGKILL);
  EXPECT_TRUE(ownCopy.Running());
  EXPECT_TRUE(idle.Running());  // same program, no library: ended by id, not by name
}

TEST_F(PenkillTest, SparesItsCallerAndOtherUsers) {
  void* library = dlopen(m_System.c_str(), RTLD_NOW);
  ASSERT_NE(library, nullptr) << dlerror();
  std::unique_ptr<ChildProcess> stranger;
  if (platform::IsRunAsAdmin()) {
    stranger = std::make_unique<ChildProcess>(
        "/usr/bin/setpriv", std::vector<std::string>{"--reuid=65534", "--regid=65534", "--clear-groups",
                                                     m_Painter.string(), "map", m_System.string()});
    ASSERT_TRUE(testing_support::WaitUntil([&] { return Maps(stranger->pid(), m_System); }));
    const platform::Result<uint32_t> uid = platform::GetProcessUid(static_cast<uint32_t>(stranger->pid()));
    ASSERT_TRUE(uid);
    ASSERT_EQ(*uid, kNobody);
  }
  ChildProcess holder(m_Painter, {"load", m_System.string()});
  ASSERT_TRUE(testing_support::WaitUntil([&] { return Maps(holder.pid(), m_System); }));

  auto holders = penkill::ListWintabHolders();
  ASSERT_EQ(holders.size(), 1u);
  EXPECT_EQ(holders[0].pid, static_cast<uint32_t>(holder.pid()));
  EXPECT_EQ(holders[0].exeName, m_Painter.filename().string());
  EXPECT_EQ(penkill::EndWintabProcesses(), 1);  // this process holds it too, and lives on
  EXPECT_EQ(holder.WaitExit(5000), 128 + SIGKILL);
  if (stranger) {
    EXPECT_TRUE(stranger->Running());
  }
  // The library stays loaded: its objects live as long as the process, as in an application.
}

// A system copy that is a link would lead Penkill to every process that maps
// the link's target: it is reported and not followed, while the plain copy
// beside it still counts.
TEST_F(PenkillTest, LeavesTheHoldersOfALinkedCopyAlone) {
  const fs::path other = m_Root.path() / "app/libwintab32.so";
  fs::remove(m_System);
  fs::create_symlink(other, m_System);
  ChildProcess victim(m_Painter, {"load", other.string()});
  ChildProcess wowHolder(m_Painter, {"load", m_Wow.string()});
  ASSERT_TRUE(testing_support::WaitUntil([&] { return Maps(victim.pid(), other) && Maps(wowHolder.pid(), m_Wow); }));

  const fs::path output = m_Root.path() / "penkill.out";
  ChildProcess penkill(testing_support::BinPath("penkill"), {}, {}, output);
  EXPECT_EQ(penkill.WaitExit(10000), 0);
  EXPECT_EQ(wowHolder.WaitExit(5000), 128 + SIGKILL);
  EXPECT_TRUE(victim.Running());
  EXPECT_NE(tool_test::ReadFile(output).find(m_System.string() + " is a symbolic link"), std::string::npos)
      << tool_test::ReadFile(output);
}

TEST_F(PenkillTest, NothingToDo) {
  ChildProcess idle(m_Painter, {"map", (m_Root.path() / "app/libwintab32.so").string()});
  EXPECT_EQ(penkill::ListWintabHolders().size(), 0u);
  ChildProcess penkill(testing_support::BinPath("penkill"), {});
  EXPECT_EQ(penkill.WaitExit(10000), 0);
  EXPECT_TRUE(idle.Running());
}

}  // namespace
