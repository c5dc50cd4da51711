// The tool programs running as the superuser against a home that another,
// real user owns. That user plants links on the last name and on a parent
// folder of every path the programs write, read or delete there: nothing
// outside is written, read or removed, and the superuser writes nothing into
// that user's folders. Nor can another user hold the installer waiting for a
// previous version's removal.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <optional>

#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "InstallUpdateUninstall/pensetup/pages.h"
#include "InstallUpdateUninstall/tests/tool_fixture.h"
#include "InstallUpdateUninstall/workers/install_obj.h"
#include "InstallUpdateUninstall/workers/uninstall_obj.h"
#include "foundation/log_file.h"
#include "platform/core/clock.h"
#include "platform/system/process.h"
#include "platform/system/process_list.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using testing_support::ChildProcess;
using testing_support::WaitUntil;
using tool_test::ReadFile;
using tool_test::ScopedRoot;
using tool_test::ThrowawayUser;
using tool_test::WriteFile;

// Marker text kept in a file that only the superuser may read. If it turns up in a file in the
// other user's home, the superuser has copied it there.
constexpr const char* kSecret = "ROOT-ONLY-7f3a9c";
constexpr const char* kDisplay = "NORVI Tablet";
constexpr const char* kEntryName = "NORVI Tablet.desktop";
constexpr int kProgramLimitMs = 20000;

// A system root every user may enter, its tmp shared (mode 1777), its home
// `owner`'s; the superuser's own files in "victim", where the planted links lead.
struct HostileRoot {
  explicit HostileRoot(bool systemWide) : root(systemWide) {
    fs::permissions(root.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories(paths().temp);
    fs::permissions(paths().temp, fs::perms::all | fs::perms::sticky_bit);
    fs::create_directories(paths().home);
    victim = root.path() / "victim";
    // Names and layout repeat what the programs expect, so a link on a parent folder also finds a
    // match: with Brand() linked to victim, Brand()/data/Setting.json leads to this very file.
    WriteFile(victim / "data/Setting.json", std::string("{\"Skin\":1,\"token\":\"") + kSecret + "\"}");
    fs::permissions(victim / "data/Setting.json", fs::perms::owner_read | fs::perms::owner_write);
    WriteFile(victim / "data/EKeySetting.dt", "root's");
    WriteFile(victim / "data.backup/old", "root's");
    WriteFile(victim / "keep.txt", "root's");
    WriteFile(victim / kEntryName, "root's");
    // Reached when the menu's parent folder is a link: the menu folder kDisplay is then looked up
    // below victim.
    WriteFile(victim / kDisplay / kEntryName, "root's");
    // Closed last, once it is filled. From here on an ordinary user cannot get in, so only a
    // process with the superuser's rights could follow a planted link to these files.
    fs::permissions(victim, fs::perms::owner_all);
  }
  const tools::SystemPaths& paths() const { return root.paths(); }
  fs::path Brand() const { return paths().localAppData / "NORVI"; }

  ScopedRoot root;
  fs::path victim;
};

// A link planted by the home's owner (whatever stood there goes first).
void Plant(const fs::path& at, const fs::path& to) {
  fs::create_directories(at.parent_path());
  // On a link, remove_all deletes the link itself and not what it leads to, so planting over an
  // older link leaves the victim files alone.
  fs::remove_all(at);
  fs::create_symlink(to, at);
}

// Every entry below `dir` with its content, a link's target or "folder".
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> out;
  // The iterator does not go into linked folders by default, so the walk stays below dir. Links
  // are tested first because is_directory would follow them. Owners, modes and times are not
  // recorded, so a change in those alone goes unnoticed.
  for (fs::recursive_directory_iterator it(dir), end; it != end; ++it) {
    const std::string rel = fs::relative(it->path(), dir).string();
    if (it->is_symlink()) {
      out[rel] = "link " + fs::read_symlink(it->path()).string();
    } else {
      out[rel] = it->is_directory() ? "folder" : ReadFile(it->path());
    }
  }
  return out;
}

// Entries below `dir` that the superuser owns, and regular files holding the secret.
std::vector<std::string> RootWritesAndLeaks(const fs::path& dir) {
  // Meaningful only after GiveHome: until then the entries the test itself made in the home belong
  // to the superuser and would be listed.
  std::vector<std::string> out;
  for (fs::recursive_directory_iterator it(dir), end; it != end; ++it) {
    struct stat st {};
    // lstat looks at a link itself and not at its target, so a planted link is judged by its own
    // owner. An entry that has vanished meanwhile is passed over.
    if (::lstat(it->path().c_str(), &st) != 0) continue;
    if (st.st_uid == 0) out.push_back("written by root: " + it->path().string());
    // Only regular files are opened. Reading through a planted link would find the marker in the
    // victim file and report a leak that never happened.
    if (S_ISREG(st.st_mode) && ReadFile(it->path()).find(kSecret) != std::string::npos) {
      out.push_back("secret in: " + it->path().string());
    }
  }
  return out;
}

class RootSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a second user there is nobody to own the home, so the tests are skipped and not
    // failed.
    if (!m_Owner.Made()) GTEST_SKIP() << m_Owner.Why();
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr) m_OldState = state;
    // the superuser's own log folder, switched off
    setenv("XDG_STATE_HOME", m_State.path().c_str(), 1);
  }
  void TearDown() override {
    if (m_OldState) {
      setenv("XDG_STATE_HOME", m_OldState->c_str(), 1);
    } else {
      unsetenv("XDG_STATE_HOME");
    }
  }
  // Called after the links are planted and before the superuser acts. Everything in the home then
  // belongs to its owner, and an entry owned by the superuser can only have come from the act.
  void GiveHome(const HostileRoot& world) { tool_test::GiveTree(world.paths().home, m_Owner.Uid(), m_Owner.Gid()); }

  ThrowawayUser m_Owner;
  testing_support::TempDir m_State;
  std::optional<std::string> m_OldState;
};

using Step = std::function<void(const HostileRoot&)>;
// What the superuser does; false when it refused (nullopt: nothing to tell).
using Act = std::function<std::optional<bool>(const HostileRoot&)>;

// One thing the superuser does, with two ways of misleading it. The order for each run is prepare,
// one of the two plant steps, GiveHome, then act. An act that returns true fails the test; after
// false or nullopt the contents of the victim folder and the home decide.
struct Row {
  const char* what;
  bool systemWide;
  Step prepare;  // before the links are planted (may be empty)
  Step plantOnLastName;
  Step plantOnParent;
  Act act;
};

// Stands for the folder in the home that a downloaded installer is run from.
fs::path ProgramDir(const HostileRoot& w) { return w.paths().home / "Downloads"; }

// The uninstaller's row has to stay last, because
// TheSilentUninstallerRemovesNothingTheUsersLinksLeadTo takes its prepare step by position.
const Row kRows[] = {
    {"Setting.json, read and written", true, {},
     [](const HostileRoot& w) { Plant(w.Brand() / "data/Setting.json", w.victim / "data/Setting.json"); },
     [](const HostileRoot& w) { Plant(w.Brand(), w.victim); },
     [](const HostileRoot&) {
       // Returns nothing that could tell a refusal, so the victim folder and the home are the only
       // evidence.
       setup::WriteFeedbackSetting(1);
       return std::nullopt;
     }},
    {"the log, switched on by the folder's owner",
     true,
     [](const HostileRoot& w) { WriteFile(ProgramDir(w) / foundation::kLogSwitchFileName, ""); },
     [](const HostileRoot& w) {
       // every name this second and the next few would give
       const auto now = platform::Clock().Now();
       // The log's name carries the time, and the act may run a little later than this. Names for
       // the present second and the four after it are therefore all planted, so that the log meets
       // a link whenever it opens within that span.
       for (int s = 0; s < 5; ++s) {
         const std::string name = "pensetup" + foundation::FormatLogStamp(now + std::chrono::seconds(s)) + ".txt";
         Plant(ProgramDir(w) / "Log" / name, w.victim / "keep.txt");
       }
     },
     [](const HostileRoot& w) { Plant(ProgramDir(w) / "Log", w.victim); },
     [](const HostileRoot& w) -> std::optional<bool> {
       // Refusing to open and refusing to write both count; only a line that was really written
       // makes this true.
       foundation::CLogFile log(ProgramDir(w), "pensetup");
       return log.Open({}, true) && log.WriteLog("root's line");
     }},
    {"a log at a given path",
     true, {},
     [](const HostileRoot& w) { Plant(ProgramDir(w) / "Log/Driver/run.txt", w.victim / "keep.txt"); },
     [](const HostileRoot& w) { Plant(ProgramDir(w) / "Log", w.victim); },
     [](const HostileRoot& w) -> std::optional<bool> {
       foundation::CLogFile log(ProgramDir(w), "penhost");
       return log.Open(ProgramDir(w) / "Log/Driver/run.txt", false, true) && log.WriteLog("root's line");
     }},
    {"the data folder and its backup",
     true, {},
     [](const HostileRoot& w) {
       // Both ends of the move are links here, the folder to be moved and the name it would be
       // moved to.
       Plant(w.Brand() / "data", w.victim / "data");
       Plant(w.Brand() / "data.backup", w.victim / "data.backup");
     },
     [](const HostileRoot& w) { Plant(w.Brand(), w.victim); },
     [](const HostileRoot&) -> std::optional<bool> { return setup::BackupAndClearUserData(tools::GetDataDir()); }},
    {"the desktop entry",
     true, {},
     [](const HostileRoot& w) { Plant(w.paths().desktop / kEntryName, w.victim / kEntryName); },
     [](const HostileRoot& w) { Plant(w.paths().desktop, w.victim); },
     [](const HostileRoot&) -> std::optional<bool> {
       // Any result other than success counts as a refusal, whatever the code.
       return tools::ZSys::CreateDesktopShortcut("/opt/Penpanel/penpanel", kEntryName) == tools::kSuccess;
     }},
    {"the menu entries",
     false, {},
     [](const HostileRoot& w) { Plant(w.paths().commonPrograms / kDisplay, w.victim / kDisplay); },
     [](const HostileRoot& w) { Plant(w.paths().commonPrograms, w.victim); },
     [](const HostileRoot& w) -> std::optional<bool> {
       const std::string menu = (w.paths().commonPrograms / kDisplay).string();
       // The result is not looked at, because a refusal at this point is just as good. The
       // shortcut call and the snapshot decide.
       tools::CreateFolderTree(menu);
       return tools::ZSys::CreateShortcut("/opt/Penpanel/penpanel", menu, kEntryName, {}, 1, 0) == tools::kSuccess;
     }},
    {"the uninstaller's removal",
     true,
     [](const HostileRoot& w) {
       // A real installation, so that the uninstaller has something to remove. It runs before any
       // link is planted, and WaitIdle lets the worker finish before the files are checked. A
       // failed ASSERT in here ends this step only, not the test that called it.
       tool_test::WriteInstaller(w.root.path() / "media/pensetup", tool_test::TestPayload());
       setup::ZInstallObj obj((w.root.path() / "media/pensetup").string());
       ASSERT_TRUE(obj.Start(w.paths().installBase.string(), nullptr));
       obj.WaitIdle();
       ASSERT_TRUE(fs::exists(w.paths().installBase / "Penpanel/penhost"));
     },
     [](const HostileRoot& w) {
       Plant(w.Brand() / "data", w.victim / "data");
       Plant(w.paths().desktop / kEntryName, w.victim / kEntryName);
     },
     [](const HostileRoot& w) {
       Plant(w.Brand(), w.victim);
       Plant(w.paths().desktop, w.victim);
     },
     [](const HostileRoot& w) -> std::optional<bool> {
       uninstall::ZUninstallObj obj;
       obj.RunSilent(kDisplay, true);
       // what is the superuser's own still goes
       EXPECT_FALSE(fs::exists(w.paths().installBase / "Penpanel"));
       // The run as a whole is neither a success nor a refusal, so the snapshots have the last
       // word.
       return std::nullopt;
     }},
};

TEST_F(RootSafety, NothingIsWrittenReadOrRemovedThroughAnotherUsersLinks) {
  if (::geteuid() != 0) GTEST_SKIP() << "the superuser's paths need the superuser";
  for (const Row& row : kRows) {
    for (const bool onParent : {false, true}) {
      SCOPED_TRACE(std::string(row.what) + (onParent ? ", a link on a parent folder" : ", a link on the last name"));
      // A new world for every placement, so that nothing left by one run can change the next.
      HostileRoot world(row.systemWide);
      if (row.prepare) row.prepare(world);
      (onParent ? row.plantOnParent : row.plantOnLastName)(world);
      GiveHome(world);
      // Taken as late as possible, so that any difference found afterwards comes from the act
      // alone.
      const auto before = Snapshot(world.victim);

      const std::optional<bool> done = row.act(world);

      // Tests whether there is an answer at all; *done is the answer itself. An act that returned
      // nullopt is skipped here and judged by the checks below.
      if (done) EXPECT_FALSE(*done) << "not refused";
      EXPECT_EQ(Snapshot(world.victim), before);
      for (const std::string& fault : RootWritesAndLeaks(world.paths().home)) ADD_FAILURE() << fault;
    }
  }
}

// Another user's program at the name of this user's temporary copy of the
// uninstaller, or a link there to a program this user runs: neither holds
// the installer, whoever runs it.
TEST_F(RootSafety, NoOtherUserHoldsTheInstallerWaitingForTheOldRemoval) {
  // A second user besides m_Owner: this one installs in the cases without the superuser, while
  // m_Owner is the one who plants.
  ThrowawayUser installing;
  if (!installing.Made()) GTEST_SKIP() << installing.Why();
  struct Case {
    bool asSuperuser;
    bool plantIsLink;
  };
  for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
    SCOPED_TRACE(std::string(c.asSuperuser ? "the superuser" : "a user") + " installs, the other user plants " +
                 (c.plantIsLink ? "a link to the installer's own running program" : "a running program"));
    HostileRoot world(c.asSuperuser);
    const fs::path old = world.root.path() / "old/Penpanel";
    // The old uninstaller ends at once, so the wait should be short. If it lasts, the installer
    // has taken the planted program for the uninstaller's copy.
    WriteFile(old / setup::kUninstallExe, "#!/bin/sh\nexit 0\n");
    fs::permissions(old / setup::kUninstallExe, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add);
    const uid_t victim = c.asSuperuser ? 0 : installing.Uid();
    // The folder name ends in the id of the user who installs, not of the one who plants: for the
    // superuser it is penpanel-uninstall-0.
    const fs::path planted = world.paths().temp / ("penpanel-uninstall-" + std::to_string(victim)) / "uninstall";
    // Runs a command as the installing side. For the superuser it starts directly, with the first
    // word split off as the program; otherwise the whole command goes through setpriv under the
    // other user's ids.
    const auto asVictim = [&](std::vector<std::string> command, std::vector<std::string> env = {}) {
      if (c.asSuperuser) {
        const std::string exe = command.front();
        command.erase(command.begin());
        return std::make_unique<ChildProcess>(exe, command, env);
      }
      return std::make_unique<ChildProcess>(tool_test::kSetpriv, installing.As(command), env);
    };
    std::unique_ptr<ChildProcess> held;
    fs::create_directories(planted.parent_path());
    // Resolved to the real file, because the image path of a running process is compared with it
    // below and that path names no links.
    const std::string sleep = fs::canonical("/usr/bin/sleep").string();
    if (c.plantIsLink) {
      // The link and the installing user's own process now lead to the same file, so a check that
      // followed the link would find a running program that matches.
      fs::create_symlink(sleep, planted);
      held = asVictim({sleep, "30"});
    } else {
      // Here the planted name is a real program, run by m_Owner from that very path, so a check by
      // path alone would match it.
      fs::copy_file(sleep, planted);
      held = std::make_unique<ChildProcess>(tool_test::kSetpriv, m_Owner.As({planted.string(), "30"}));
    }
    tool_test::GiveTree(planted.parent_path(), m_Owner.Uid(), m_Owner.Gid());
    const std::string image = c.plantIsLink ? sleep : planted.string();
    // The child starts as another program or through setpriv, so it takes a moment until the
    // expected image runs. Without this wait the installer might look too early, find nothing and
    // pass for the wrong reason.
    ASSERT_TRUE(WaitUntil([&] { return platform::GetProcessImagePath(held->pid()) == image; }));

    // The time limits are graded: the probe gives up after 4 seconds and returns 1, the test waits
    // up to 20 for it, and the planted program sleeps for 30. A held installer is thus reported by
    // its exit code and does not get free because the sleeper ended.
    auto installer = asVictim({PREVIOUS_WAIT_PROBE, old.string(), "4000"},
                              {std::string(tools::kSystemRootVariable) + "=" + world.root.path().string()});
    EXPECT_EQ(installer->WaitExit(kProgramLimitMs), 0) << "the installer was held (1) or started nothing (2)";
  }
}

// The real programs, run by the superuser as a user would.
TEST_F(RootSafety, TheInstallerInAnotherUsersFolderLogsOnlyToTheSuperusersOwn) {
  HostileRoot world(true);
  // the installer the home's owner downloaded, switched to log, its log folder a link
  const fs::path setup = ProgramDir(world) / "pensetup";
  fs::create_directories(ProgramDir(world));
  fs::copy_file(testing_support::BinPath("pensetup"), setup);
  WriteFile(ProgramDir(world) / foundation::kLogSwitchFileName, "");
  // Both the switch file and the link are in place, so a program that trusted its own folder would
  // write its log into the victim folder.
  Plant(ProgramDir(world) / "Log", world.victim);
  GiveHome(world);
  const fs::path ownLogs = m_State.path() / "NORVI";
  // Switches logging on in the superuser's own folder too. The log that appears there is the sign
  // that the program has come far enough to choose where to write.
  WriteFile(ownLogs / foundation::kLogSwitchFileName, "");
  const auto before = Snapshot(world.victim);

  ChildProcess program(setup, {},
                       {std::string(tools::kSystemRootVariable) + "=" + world.root.path().string(),
                        "XDG_STATE_HOME=" + m_State.path().string()});
  // Waits for that sign before looking at the victim folder; if the program had not logged yet, an
  // unchanged folder would prove nothing.
  EXPECT_TRUE(WaitUntil([&] { return fs::exists(ownLogs / "Log") && !fs::is_empty(ownLogs / "Log"); },
                        kProgramLimitMs));
  // Not expected to end by itself, as its window would wait for a user. It is stopped before the
  // comparison so that it writes nothing more.
  program.Kill(SIGKILL);
  EXPECT_EQ(Snapshot(world.victim), before);
  for (const std::string& fault : RootWritesAndLeaks(world.paths().home)) ADD_FAILURE() << fault;
}

TEST_F(RootSafety, TheSilentUninstallerRemovesNothingTheUsersLinksLeadTo) {
  HostileRoot world(true);
  // Seven rows give index 6, the uninstaller's row, whose prepare step does the whole
  // installation.
  kRows[std::size(kRows) - 1].prepare(world);
  const fs::path program = world.paths().installBase / "Penpanel";
  // Puts the real uninstaller in place of the one from the test payload. The old file must go
  // first, because copy_file fails when its target exists.
  fs::remove(program / "uninstall");
  fs::copy_file(testing_support::BinPath("uninstall"), program / "uninstall");
  Plant(world.Brand(), world.victim);
  Plant(world.paths().desktop, world.victim);
  GiveHome(world);
  const auto before = Snapshot(world.victim);
  testing_support::ScopedRuntimeDir runtime;

  Json::Value block(Json::objectValue);
  block["bSilent"] = true;
  ChildProcess first(program / "uninstall", {tools::JsonToCmdLine(block)},
                     {std::string(tools::kSystemRootVariable) + "=" + world.root.path().string()});
  // This process hands over to a copy of itself and ends early, so exit code 0 does not yet mean
  // that anything has been removed.
  EXPECT_EQ(first.WaitExit(kProgramLimitMs), 0);
  // the copy in the temporary folder does the removal
  const std::string copy = uninstall::UninstallTempCopyPath();
  // Compares the image path of every running process with the path worked out in this process. The
  // two agree only because the test and the uninstaller run as the same user on the same root.
  const auto copyRuns = [&] {
    for (const auto& p : platform::ListProcesses()) {
      if (platform::GetProcessImagePath(p.pid) == copy) return true;
    }
    return false;
  };
  // Both conditions are needed: the program folder may be gone while the copy is still busy with
  // the desktop and data folders, and a comparison made then would come too early.
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(program) && !copyRuns(); }, kProgramLimitMs));
  EXPECT_EQ(Snapshot(world.victim), before);
  for (const std::string& fault : RootWritesAndLeaks(world.paths().home)) ADD_FAILURE() << fault;
}

}  // namespace
