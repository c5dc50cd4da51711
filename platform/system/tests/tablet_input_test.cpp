// The tablet input service and the virtual HID device as Linux has them
// (uinput and the suite's udev rule, below a system root of the test's own),
// the elevated start and udev's reload with recording stand-ins on PATH.

#include "platform/system/tablet_input.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "platform/core/environment.h"
#include "platform/core/system_root.h"
#include "platform/system/process.h"
#include "platform/system/service_state.h"
#include "tests/support/child_process.h"
#include "tests/support/stand_in.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

// Points the system root variable at an empty temporary folder for as long as the object lives, so
// device and rule paths are looked up below it. The destructor unsets the variable, so these
// objects must follow one another and not nest; the folder itself goes after that, as a member.
class ScopedSystemRoot {
 public:
  ScopedSystemRoot() { setenv(kSystemRootVariable, m_Dir.path().c_str(), 1); }
  ~ScopedSystemRoot() { unsetenv(kSystemRootVariable); }
  const fs::path& path() const { return m_Dir.path(); }

 private:
  testing_support::TempDir m_Dir;
};

// The node in the root: missing, a writable stand-in, or one that does not
// open for writing (a folder: not even the superuser writes to it).
enum class Node { kNone, kWritable, kUnwritable };
// Creates dev/uinput below the root as the enum asks. The parent folder is made in each case, so
// with kNone only the node itself is absent.
void MakeNode(const fs::path& root, Node node) {
  const fs::path path = root / "dev/uinput";
  fs::create_directories(path.parent_path());
  if (node == Node::kWritable) std::ofstream(path) << "";
  if (node == Node::kUnwritable) fs::create_directory(path);
}

// CheckUinput and the service state must agree on the node. Exists follows its presence and
// IsRunning its writability, so the node that cannot be written gives true and false, for every
// name in kTabletInputServices.
TEST(TabletInputService, IsUinputByEveryNameAndOtherServicesStayProcesses) {
  struct Case {
    Node node;
    bool exists;
    bool running;
  } cases[] = {{Node::kNone, false, false}, {Node::kWritable, true, true}, {Node::kUnwritable, true, false}};
  for (const Case& c : cases) {
    ScopedSystemRoot root;
    MakeNode(root.path(), c.node);
    EXPECT_EQ(UinputPath(), root.path() / "dev/uinput");
    const UinputState state = CheckUinput();
    EXPECT_EQ(state.exists, c.exists) << static_cast<int>(c.node);
    EXPECT_EQ(state.writable, c.running) << static_cast<int>(c.node);
    // A problem is described exactly when the node is not writable, which includes a missing one.
    EXPECT_EQ(state.problem.empty(), c.running) << state.problem;
    auto services = CreateServiceState(Environment{});
    for (const char* name : kTabletInputServices) {
      EXPECT_EQ(services->Exists(name), c.exists) << name;
      EXPECT_EQ(services->IsRunning(name), c.running) << name;
    }
    // Any other name is still a process of that name.
    EXPECT_TRUE(services->IsRunning("platform_system_test"));
    // One letter short of TabletInputService: a mere beginning of the name must not be taken for
    // the tablet service, even while the node exists.
    EXPECT_FALSE(services->Exists("TabletInputServic"));
  }
}

// Presence needs two things at once: a rule file of the given name in one of the udev rule
// folders, and a writable uinput node. The loop varies the folder with a good node; the rest keeps
// the rule in place and varies the node.
TEST(VirtualHid, TheRuleCountsInAnyUdevRuleFolderWithUinputWritable) {
  constexpr const char* kRule = "70-test.rules";
  for (const char* dir : {"etc/udev/rules.d", "run/udev/rules.d", "usr/lib/udev/rules.d", "lib/udev/rules.d"}) {
    ScopedSystemRoot root;
    MakeNode(root.path(), Node::kWritable);
    fs::create_directories(root.path() / dir);
    std::ofstream(root.path() / dir / kRule) << "rule";
    const VirtualHidState state = CheckVirtualHid(kRule);
    EXPECT_EQ(state.rule, root.path() / dir / kRule);
    EXPECT_TRUE(state.Present()) << dir;
  }
  // The loop's roots are gone by now, so this one has the variable to itself. No node is made yet,
  // which the first check below depends on.
  ScopedSystemRoot root;
  fs::create_directories(root.path() / "usr/lib/udev/rules.d");
  std::ofstream(root.path() / "usr/lib/udev/rules.d" / kRule) << "rule";
  std::ofstream(root.path() / "usr/lib/udev" / "71-test.rules") << "not in a rule folder";
  EXPECT_FALSE(CheckVirtualHid(kRule).Present()) << "uinput missing";
  // The rule file is still there, so only the node can make the next answer false.
  MakeNode(root.path(), Node::kUnwritable);
  EXPECT_FALSE(CheckVirtualHid(kRule).Present()) << "uinput not writable";
  // This file lies in usr/lib/udev, one level above rules.d, and must not be found.
  EXPECT_TRUE(CheckVirtualHid("71-test.rules").rule.empty());
}

// The choice compares the program's owner with the user who starts it. The superuser runs only
// what it owns. An ordinary user gets pkexec for a program of the superuser, and for an own one
// that changes the system; an own one that does not runs as it is. With owner 1001 and self 1000
// the start is refused, since a third user could change the program.
TEST(ElevatedStart, FollowsWhoOwnsTheProgramAndWhatItChanges) {
  constexpr uint32_t kUser = 1000;
  constexpr uint32_t kOther = 1001;
  struct Case {
    uint32_t owner;
    uint32_t self;
    bool changesSystem;
    ElevatedStart expected;
  } cases[] = {
      {0, 0, false, ElevatedStart::kAsIs},         {0, 0, true, ElevatedStart::kAsIs},
      {kUser, kUser, false, ElevatedStart::kAsIs},  // a user-level install changes the user's files
      {kUser, kUser, true, ElevatedStart::kPkexec}, {0, kUser, false, ElevatedStart::kPkexec},
      {0, kUser, true, ElevatedStart::kPkexec},     {kOther, kUser, false, ElevatedStart::kRefused},
      {kUser, 0, false, ElevatedStart::kRefused},   // the superuser runs nothing another user can change
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseElevatedStart(c.owner, c.self, c.changesSystem), c.expected)
        << c.owner << " " << c.self << " " << c.changesSystem;
}

TEST(ElevatedStart, RunsAsItIsOrRefusesAndNeedsAProgram) {
  testing_support::TempDir dir;
  testing_support::StandIn helper(dir.path() / "programs", "helper");
  Result<int> started = SpawnElevated(helper.program(), {"[silent=1]"});
  ASSERT_TRUE(started) << started.error().Text();  // this user's own program
  if (geteuid() == 0) {
    // As the superuser: as it is, no pkexec asked.
    testing_support::StandIn pkexec(dir.path() / "bin", kPkexec);
    testing_support::ScopedPath path(dir.path() / "bin");
    // The helper runs on its own after the start has returned, so its record may appear a little
    // later.
    ASSERT_TRUE(testing_support::WaitUntil([&] { return helper.Starts().size() == 1; }, 20000));
    EXPECT_EQ(helper.Starts()[0], "[silent=1]");
    // A program another user could have changed is never run by the superuser.
    ASSERT_EQ(::chown(helper.program().c_str(), 65534, 65534), 0);
    // Owner 65534 and starter 0 make this the refused case, reported as EPERM. Giving the file
    // away takes superuser rights, so the step sits in this branch.
    started = SpawnElevated(helper.program(), {});
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().code, EPERM);
    EXPECT_TRUE(pkexec.Starts().empty());
  }
  started = SpawnElevated(dir.path() / "missing", {});
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().code, ENOENT);
}

TEST(FindProgramOnPath, TakesTheFirstExecutableOfAnAbsoluteFolder) {
  testing_support::TempDir dir;
  testing_support::StandIn first(dir.path() / "a", "tool");
  testing_support::StandIn second(dir.path() / "b", "tool");
  fs::create_directories(dir.path() / "c");
  std::ofstream(dir.path() / "c" / "plain") << "not executable";
  const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The order decides the result: the relative entry is passed over, c holds no tool, and a comes
  // before b, so the tool in a is found although b has one too.
  const std::string path = "relative:" + (dir.path() / "c").string() + ":" + (dir.path() / "a").string() + ":" +
                           (dir.path() / "b").string();
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(FindProgramOnPath("tool"), first.program());
  // Folder c is on the path and has this file, but without permission to execute it.
  EXPECT_TRUE(FindProgramOnPath("plain").empty());
  // A name with a folder in it gives an empty path.
  EXPECT_TRUE(FindProgramOnPath("a/tool").empty());
  setenv("PATH", saved.c_str(), 1);
}

// The order matters: udev has to read the rules again before the replayed events can apply them to
// devices that are already there. The trigger is limited to the three subsystems named.
TEST(ReloadUdevRules, ReloadsThenReplaysMiscHidrawAndUsb) {
  testing_support::TempDir dir;
  {
    testing_support::StandIn udevadm(dir.path() / "ok", "udevadm");
    testing_support::ScopedPath path(dir.path() / "ok");
    const Result<void> done = ReloadUdevRules();
    ASSERT_TRUE(done) << done.error().Text();
    EXPECT_EQ(udevadm.Starts(), (std::vector<std::string>{
                                    "control --reload",
                                    "trigger --subsystem-match=misc --subsystem-match=hidraw --subsystem-match=usb"}));
  }
  {
    // A reload that fails stops before the replay and says which step failed.
    testing_support::StandIn udevadm(dir.path() / "bad", "udevadm", 1);
    testing_support::ScopedPath path(dir.path() / "bad");
    const Result<void> done = ReloadUdevRules();
    ASSERT_FALSE(done);
    EXPECT_NE(done.error().Text().find("udevadm control --reload"), std::string::npos) << done.error().Text();
    // The single recorded start is the reload; the trigger was not attempted.
    EXPECT_EQ(udevadm.Starts().size(), 1u);
  }
  const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The folder none is never created, so there is no udevadm to find and the call fails with
  // ENOENT.
  setenv("PATH", (dir.path() / "none").c_str(), 1);
  const Result<void> missing = ReloadUdevRules();
  // PATH is put back before the assertions, because a failing ASSERT leaves the function at once
  // and later tests would run with the changed value.
  setenv("PATH", saved.c_str(), 1);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, ENOENT);
}

}  // namespace
}  // namespace platform
