// The diagnosis checks and repairs on a system root in a temporary folder.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include "InstallUpdateUninstall/common/reg_store.h"
#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "InstallUpdateUninstall/common/system_paths.h"
#include "InstallUpdateUninstall/workers/drivers.h"
#include "foundation/sys_helpers.h"
#include "pencheck/checks/ink_service.h"
#include "pencheck/checks/photoshop.h"
#include "pencheck/checks/silent_repair.h"
#include "pencheck/checks/virtual_hid.h"
#include "pencheck/checks/wintab_check.h"
#include "pencheck/tests/checks_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using pencheck_test::CheckWorld;
using pencheck_test::WintabBytes;
using tool_test::ReadFile;
using tool_test::WriteFile;

TEST(WintabCheck, InstalledCopiesAreComparedWithThePackagedVersion) {
  struct Case {
    const char* what;
    std::vector<tool_test::ZipItem> package;
    std::optional<std::string> installed;  // the system copy's bytes; none = missing
    bool expected;
  };
  const std::string v = CheckWorld::kPackagedVersion;
  const std::vector<Case> cases = {
      {"same version", {{"x86/libwintab32.so", WintabBytes(v)}}, WintabBytes(v, "other bytes"), true},
      {"entry names in any case", {{"X86/LibWintab32.SO", WintabBytes(v)}}, WintabBytes(v), true},
      {"older copy", {{"x86/libwintab32.so", WintabBytes(v)}}, WintabBytes("2.0.9.9"), false},
      {"copy without version", {{"x86/libwintab32.so", WintabBytes(v)}}, WintabBytes(""), false},
      {"copy missing", {{"x86/libwintab32.so", WintabBytes(v)}}, std::nullopt, false},
      {"packaged copy missing", {{"x64/libwintab32.so", WintabBytes(v)}}, WintabBytes(v), false},
      {"both without version", {{"x86/libwintab32.so", WintabBytes("")}}, WintabBytes(""), false},
      {"packaged copy empty", {{"x86/libwintab32.so", ""}}, WintabBytes(""), false},
  };
  // a 64-bit system: both copies (lib and lib32) are compared
  for (const Case& c : cases) {
    CheckWorld world;
    const fs::path compat = tools::WintabSystemCopy(tools::kSysWow64Dir);
    const std::string program = world.WriteProgram(c.package);
    if (c.installed) WriteFile(world.NativeCopy(), *c.installed);
    if (c.installed) WriteFile(compat, *c.installed);
    EXPECT_EQ(pencheck::CompareWintabVersions(program), c.expected) << c.what;
    // the check reads the packaged copy in memory: nothing is left in the temporary folder
    EXPECT_TRUE(tool_test::ListFiles(tools::Paths().temp).empty()) << c.what;
    if (!c.expected) continue;
    // either copy alone differing or missing fails the check
    WriteFile(compat, WintabBytes("2.0.9.9"));
    EXPECT_FALSE(pencheck::CompareWintabVersions(program)) << c.what;
    fs::remove(compat);
    EXPECT_FALSE(pencheck::CompareWintabVersions(program)) << c.what;
  }
}

TEST(WintabCheck, VersionsOfBothFoldersAreShown) {
  CheckWorld world;
  EXPECT_EQ(pencheck::GetWintabVersions().sysWow64, "");
  EXPECT_EQ(pencheck::GetWintabVersions().system32, "");
  WriteFile(tools::WintabSystemCopy(tools::kSysWow64Dir), WintabBytes("1, 2, 0, 5"));
  WriteFile(world.NativeCopy(), WintabBytes("3.0.0.1"));
  EXPECT_EQ(pencheck::GetWintabVersions().sysWow64, "1.02.00.05");
  EXPECT_EQ(pencheck::GetWintabVersions().system32, "3.0.0.1");
}

TEST(WintabRestore, WritesThePackagedCopyOverADamagedOne) {
  CheckWorld world;
  const std::string program = world.GoodProgram();
  WriteFile(world.NativeCopy(), "damaged");
  EXPECT_FALSE(pencheck::CompareWintabVersions(program));
  EXPECT_EQ(pencheck::RestoreWintabFiles(program), tools::kSuccess);
  // the 64-bit build in lib, the 32-bit build in lib32
  EXPECT_EQ(ReadFile(world.NativeCopy()), WintabBytes(CheckWorld::kPackagedVersion, "x64 copy"));
  EXPECT_EQ(ReadFile(tools::WintabSystemCopy(tools::kSysWow64Dir)), WintabBytes(CheckWorld::kPackagedVersion, "x86 copy"));
  EXPECT_TRUE(pencheck::CompareWintabVersions(program));
  // a missing copy (and its folder) is made again
  fs::remove_all(world.NativeCopy().parent_path());
  EXPECT_EQ(pencheck::RestoreWintabFiles(program), tools::kSuccess);
  EXPECT_TRUE(pencheck::CompareWintabVersions(program));
}

TEST(WintabRestore, BrokenPackageOrUnwritableFolderIsReportedAndNothingIsWritten) {
  CheckWorld world;
  WriteFile(world.NativeCopy(), "old");
  for (const auto& package : std::vector<std::vector<tool_test::ZipItem>>{
           {{"x86/libwintab32.so", WintabBytes("1")}},
           {{"x86/libwintab32.so", WintabBytes("1")}, {"x64/libwintab32.so", ""}},
           {}}) {
    EXPECT_EQ(pencheck::RestoreWintabFiles(world.WriteProgram(package)), pencheck::kRestoreBrokenPackage);
    EXPECT_EQ(ReadFile(world.NativeCopy()), "old");
  }
  // a program without the packaged archive at all
  const fs::path bare = world.Root() / "bare";
  WriteFile(bare, "no resources");
  EXPECT_EQ(pencheck::RestoreWintabFiles(bare.string()), pencheck::kRestoreBrokenPackage);

  // the system folder is a file: the system's text for the failed write
  fs::remove_all(world.NativeCopy().parent_path());
  WriteFile(world.NativeCopy().parent_path(), "not a folder");
  EXPECT_EQ(pencheck::RestoreWintabFiles(world.GoodProgram()), foundation::GetSystemErrorText(ENOTDIR));
  EXPECT_EQ(ReadFile(world.NativeCopy().parent_path()), "not a folder");
}

TEST(WintabHolders, ProcessesMappingASystemCopyAreListedAndEnded) {
  CheckWorld world;
  WriteFile(world.NativeCopy(), WintabBytes("1.0"));
  EXPECT_TRUE(pencheck::ListWintabProcesses().Empty());
  testing_support::ChildProcess holder(WINTAB_HOLDER, {"map", world.NativeCopy().string()}, {});
  ASSERT_TRUE(testing_support::WaitUntil([] { return !pencheck::ListWintabProcesses().system32.empty(); }, 10000));
  const pencheck::WintabHolders holders = pencheck::ListWintabProcesses();
  ASSERT_EQ(holders.system32.size(), 1u);
  EXPECT_EQ(holders.system32[0].pid, static_cast<uint32_t>(holder.pid()));
  EXPECT_EQ(holders.system32[0].exeName, "wintab_holder");
  EXPECT_TRUE(holders.sysWow64.empty());

  // a holder keeps its mapping across a restore: the new copy is a new file
  EXPECT_EQ(pencheck::RestoreWintabFiles(world.GoodProgram()), tools::kSuccess);
  EXPECT_TRUE(holder.Running());

  EXPECT_EQ(pencheck::EndWintabHolders(holders), 1);
  EXPECT_TRUE(holder.WaitExit(5000).has_value());
  EXPECT_TRUE(pencheck::ListWintabProcesses().Empty());
}

// The service is uinput: present with its node, running while it opens for
// writing (a folder in its place never does, not even for the superuser).
TEST(InkService, IsUinputPresentAndWritable) {
  struct Case {
    const char* node;
    bool present;
    bool running;
  };
  for (const Case& c : {Case{"none", false, false}, Case{"file", true, true}, Case{"folder", true, false}}) {
    CheckWorld world;
    const std::string node = c.node;
    if (node == "file") world.MakeUinput();
    if (node == "folder") fs::create_directories(pencheck::UinputDevicePath());
    EXPECT_EQ(pencheck::IsWinInkServicePresent(), c.present) << node;
    EXPECT_EQ(pencheck::IsWinInkServiceRunning(), c.running) << node;
    // Nothing starts uinput: the repair can only find it running.
    EXPECT_EQ(pencheck::StartWinInkService(), c.running) << node;
  }
}

TEST(VirtualHid, NeedsBothTheUdevRuleAndUinput) {
  struct Case {
    bool rule;
    bool uinput;
    bool expected;
  };
  for (const Case& c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                        Case{true, true, true}}) {
    CheckWorld world;
    if (c.rule) WriteFile(world.InstalledRule(), "rule");
    if (c.uinput) world.MakeUinput();
    EXPECT_EQ(pencheck::IsVirtualHidPresent(), c.expected) << c.rule << c.uinput;
  }
}

// A package installs the rule in the distribution's folder, an administrator in /etc: each counts.
TEST(VirtualHid, TheRuleCountsInEveryUdevRuleFolder) {
  for (const char* dir : {"etc/udev/rules.d", "run/udev/rules.d", "usr/lib/udev/rules.d", "lib/udev/rules.d"}) {
    CheckWorld world;
    world.MakeUinput();
    WriteFile(world.Root() / dir / setup::kUdevRuleName, "rule");
    EXPECT_TRUE(pencheck::IsVirtualHidPresent()) << dir;
  }
  CheckWorld world;
  world.MakeUinput();
  WriteFile(world.Root() / "usr/lib/udev/rules.d/70-other.rules", "rule");
  WriteFile(world.Root() / "usr/lib/udev" / setup::kUdevRuleName, "not in a rule folder");
  EXPECT_FALSE(pencheck::IsVirtualHidPresent());
}

TEST(VirtualHid, InstallPathComesFromTheUninstallEntryThenTheSuiteKey) {
  CheckWorld world;
  EXPECT_EQ(pencheck::GetSuiteInstallPath(), "");
  tools::SetRegString(setup::kSuiteKey, setup::kInstallPathValue, "/suite/key");
  EXPECT_EQ(pencheck::GetSuiteInstallPath(), "/suite/key");
  // the uninstall entry wins; a folder that is gone falls back to this program's folder
  const fs::path folder = world.InstallSuite();
  EXPECT_EQ(pencheck::GetSuiteInstallPath(), folder.string());
  EXPECT_EQ(pencheck::DriverInstallFolder(), folder.string());
  fs::remove_all(folder);
  EXPECT_EQ(pencheck::DriverInstallFolder(), foundation::GetExeDir());
}

TEST(VirtualHid, RepairInstallsTheRuleAndThePenSettings) {
  CheckWorld world;
  const fs::path folder = world.InstallSuite();
  std::string error;
  ASSERT_TRUE(pencheck::InstallVirtualHidDriver(error)) << error;
  EXPECT_EQ(ReadFile(world.InstalledRule()), ReadFile(folder / setup::kUdevRuleItem));
  EXPECT_EQ(world.Clock().Slept(), pencheck::kDriverReinstallPauseMs);

  // removal (both tools), then installation, from the package's folder
  const auto record = setup::ReadDriverToolRecord();
  ASSERT_EQ(record.size(), 3u);
  const std::string tools = (folder / pencheck::kDriverPackageDir).string();
  EXPECT_EQ(record[0].tool, tools + "/devcon.exe");
  EXPECT_EQ(record[0].args, setup::kDevconRemoveArgs);
  EXPECT_EQ(record[1].tool, tools + "/DIFxCmd.exe");
  EXPECT_EQ(record[1].args, "/u " + tools + "/vmulti.inf" + setup::kDifxArgsTail);
  EXPECT_EQ(record[2].args, setup::kDevconInstallArgs);
  EXPECT_EQ(record[2].dir, tools);

  const tools::ZRegStore store = tools::RegStore();
  auto value = store.GetValue(tools::RegRoot::kCurrentUser, "Software\\Microsoft\\Wisp\\Pen\\SysEventParameters",
                              "HoldMode");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->number, 3u);
  EXPECT_TRUE(store.GetValue(tools::RegRoot::kLocalMachine, "SOFTWARE\\Policies\\Microsoft\\TabletPC",
                             "TurnOffPenFeedback"));
  world.MakeUinput();
  EXPECT_TRUE(pencheck::IsVirtualHidPresent());
}

TEST(VirtualHid, RepairFailsWithoutTheRuleOrAWritableRulesFolder) {
  CheckWorld world;
  world.InstallSuite(false);
  WriteFile(world.InstalledRule(), "stale rule");
  std::string error;
  EXPECT_FALSE(pencheck::InstallVirtualHidDriver(error));
  EXPECT_EQ(error, pencheck::kDriverMissing);
  // the removal ran first
  EXPECT_FALSE(fs::exists(world.InstalledRule()));
  EXPECT_TRUE(tools::RegStore().Values(tools::RegRoot::kCurrentUser, "Control Panel\\Cursors").empty());

  world.InstallSuite(true);
  fs::remove_all(tools::Paths().udevRules);
  WriteFile(tools::Paths().udevRules, "a file where the folder should be");
  error.clear();
  EXPECT_FALSE(pencheck::InstallVirtualHidDriver(error));
  EXPECT_FALSE(error.empty());
  EXPECT_NE(error, pencheck::kDriverMissing);
}

TEST(Photoshop, EveryVersionFolderGetsTheSwitchFile) {
  CheckWorld world;
  const fs::path adobe = fs::path(tools::ZSys::GetAppDataPath()) / "Adobe";
  for (const char* name : {"Adobe Photoshop 2023", "Adobe Photoshop CC 2019", "Photoshop", "Adobe Bridge 2023"}) {
    fs::create_directories(adobe / name);
  }
  WriteFile(adobe / "AdobePhotoshop file", "a file, not a folder");
  pencheck::SetPhotoshopWintab(1);
  for (const char* name : {"Adobe Photoshop 2023", "Adobe Photoshop CC 2019"}) {
    const fs::path file = adobe / name / (std::string(name) + " Settings") / pencheck::kPhotoshopConfigName;
    EXPECT_EQ(ReadFile(file), std::string("# Use WinTab\rUseSystemStylus 0")) << name;
    EXPECT_EQ(fs::file_size(file), 30u);
  }
  EXPECT_EQ(tool_test::ListFiles(adobe).size(), 3u);  // the two files and the plain file

  pencheck::SetPhotoshopWintab(0);
  EXPECT_EQ(tool_test::ListFiles(adobe), std::vector<std::string>{"AdobePhotoshop file"});
  pencheck::SetPhotoshopWintab(0);  // nothing to delete: no error
}

TEST(Photoshop, FolderNamesMatchWithoutBlanksAndCase) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"Adobe Photoshop 2023", true}, {"ADOBE  PHOTOSHOP", true}, {"AdobePhotoshopCC", true},
      {"Photoshop", false},           {"Adobe Bridge 2023", false}, {"Adobe Photo shop", true},
      {"", false}};
  for (const auto& [name, expected] : cases) EXPECT_EQ(pencheck::IsPhotoshopFolderName(name), expected) << name;
}

TEST(Photoshop, MissingAdobeFolderChangesNothing) {
  CheckWorld world;
  std::vector<std::string> names;
  EXPECT_NE(pencheck::ListSubFolders((world.Root() / "nowhere").string(), names), tools::kSuccess);
  pencheck::SetPhotoshopWintab(1);
  EXPECT_FALSE(fs::exists(fs::path(tools::ZSys::GetAppDataPath()) / "Adobe"));
}

TEST(SilentRepair, RepairsOnlyWhatFailsInOrderAndEndsNoProgram) {
  CheckWorld world;
  const std::string program = world.GoodProgram();
  world.InstallSuite();
  world.MakeUinput();
  WriteFile(world.NativeCopy(), WintabBytes("0.9"));
  testing_support::ChildProcess holder(WINTAB_HOLDER, {"map", world.NativeCopy().string()}, {});
  ASSERT_TRUE(testing_support::WaitUntil([] { return !pencheck::ListWintabProcesses().Empty(); }, 10000));

  EXPECT_EQ(pencheck::RunSilentRepair(program), (std::vector<std::string>{"wintab", "driver"}));
  EXPECT_TRUE(pencheck::CompareWintabVersions(program));
  EXPECT_TRUE(pencheck::IsVirtualHidPresent());
  EXPECT_TRUE(holder.Running());
  // everything in place: nothing to do
  EXPECT_TRUE(pencheck::RunSilentRepair(program).empty());
  EXPECT_EQ(setup::ReadDriverToolRecord().size(), 3u);
}

}  // namespace
