// The system helpers against a real temporary root: version texts, folders,
// deletion that keeps going, shortcuts, the registry store, ending by name.

#include "InstallUpdateUninstall/common/tool_sys_helpers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <thread>

#include "InstallUpdateUninstall/common/reg_store.h"
#include "InstallUpdateUninstall/tests/tool_fixture.h"
#include "platform/system/process.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using tool_test::ReadFile;
using tool_test::ScopedRoot;
using tool_test::WriteFile;
using tools::ZSys;

// Known version prefixes become a name. One that is not in the table, such as 6.3.9600.1, comes
// back unchanged.
TEST(ToolSysHelpers, OsNameFromVersionPrefix) {
  const std::pair<const char*, const char*> cases[] = {
      {"6.1.7601.24000", "Win7"}, {"10.0.19041.1", "Win10"}, {"6.3.9600.1", "6.3.9600.1"},
      {"6.0.6002.0", "Vista"},    {"  5.1.2600 ", "WinXP"},  {"Linux 6.1.0-13-amd64", "Linux 6.1.0-13-amd64"},
  };
  for (const auto& [version, name] : cases) EXPECT_EQ(ZSys::GetOSName(version), name) << version;
  EXPECT_EQ(ZSys::GetOSName(ZSys::GetKernel32Version()), ZSys::GetKernel32Version());
}

TEST(ToolSysHelpers, FileVersionIsReadFromTheMarkerAndNormalised) {
  testing_support::TempDir dir;
  const std::pair<std::string, std::string> cases[] = {
      {std::string("junk\0PensuiteFileVersion:1, 0, 0, 2\0tail", 40), "1.00.00.02"},
      {std::string("PensuiteFileVersion:20.0.0.2\0", 29), "20.0.0.2"},
      {"no marker here", ""},
      {"PensuiteFileVersion:unterminated", ""},
  };
  for (const auto& [bytes, version] : cases) {
    WriteFile(dir.path() / "lib.so", bytes);
    EXPECT_EQ(ZSys::GetFileVersion((dir.path() / "lib.so").string()), version) << bytes;
  }
  EXPECT_EQ(ZSys::GetFileVersion((dir.path() / "missing").string()), "");
}

TEST(ToolSysHelpers, FolderTreeAndCopy) {
  ScopedRoot root;
  fs::path deep = root.path() / "a/b/c";
  fs::create_directories(root.path() / "a");
  EXPECT_TRUE(tools::CreateFolderTree(deep.string()));
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_TRUE(tools::CreateFolderTree(deep.string()));  // exists already
  EXPECT_FALSE(tools::CreateFolderTree(""));

  WriteFile(root.path() / "src/tool.bin", "new");
  WriteFile(deep / "tool.bin", "old");
  EXPECT_EQ(tools::CopyFileToFolder((root.path() / "src/tool.bin").string(), deep.string(), true),
            "file exists: " + (deep / "tool.bin").string());
  EXPECT_EQ(tools::CopyFileToFolder((root.path() / "src/tool.bin").string(), deep.string(), false), tools::kSuccess);
  EXPECT_EQ(ReadFile(deep / "tool.bin"), "new");
  EXPECT_EQ(tools::CopyFileToFolder((root.path() / "src/tool.bin").string(), (root.path() / "x/y").string(), false),
            tools::kSuccess);
  EXPECT_EQ(tools::DeleteOneFile((deep / "tool.bin").string()), tools::kSuccess);
  // The file went with the call above; deleting a missing one is reported, not taken as done.
  EXPECT_NE(tools::DeleteOneFile((deep / "tool.bin").string()), tools::kSuccess);
}

TEST(ToolSysHelpers, DeleteFolderKeepsGoingAndNeverFollowsLinks) {
  ScopedRoot root;
  fs::path top = root.path() / "top";
  WriteFile(top / "a.txt", "a");
  WriteFile(top / "sub/b.txt", "b");
  WriteFile(root.path() / "outside/keep.txt", "keep");
  // The link sits inside the tree and its target outside. Deletion has to remove the link itself;
  // descending through it would take keep.txt along.
  fs::create_directory_symlink(root.path() / "outside", top / "link");
  EXPECT_TRUE(tools::DeleteFolderWithProgress(top.string()));
  EXPECT_FALSE(fs::exists(top));
  EXPECT_EQ(ReadFile(root.path() / "outside/keep.txt"), "keep");

  // A file that cannot go (its folder is read-only for us): the rest goes, the answer is false.
  WriteFile(top / "a.txt", "a");
  // The siblings sort before and after the stuck folder, which makes it likely that a deletion
  // giving up at the first failure leaves one of them behind.
  WriteFile(top / "stuck/held.txt", "held");
  WriteFile(top / "z/c.txt", "c");
  {
    tool_test::UndeletableFile held(top / "stuck/held.txt");
    // Locked() guards the checks because a read-only folder does not hold back every account: the
    // superuser can still delete from it.
    if (held.Locked()) {
      EXPECT_FALSE(tools::DeleteFolderWithProgress(top.string()));
      EXPECT_TRUE(fs::exists(top / "stuck/held.txt"));
      EXPECT_FALSE(fs::exists(top / "a.txt"));
      EXPECT_FALSE(fs::exists(top / "z"));
    }
  }
  EXPECT_FALSE(tools::DeleteFolderWithProgress(""));
  EXPECT_FALSE(tools::DeleteFolderWithProgress((root.path() / "missing").string()));
}

TEST(ToolSysHelpers, ShortcutsAreDesktopEntries) {
  ScopedRoot root;
  std::string dir = (root.path() / "links").string();
  fs::create_directories(dir);
  // With no link name the entry is named after the target: Tool.exe loses its extension and
  // becomes Tool.desktop, with Name=Tool.
  EXPECT_EQ(ZSys::CreateShortcut("/opt/x/Tool.exe", dir, "", "", 1, 0), tools::kSuccess);
  std::string entry = ReadFile(fs::path(dir) / "Tool.desktop");
  EXPECT_NE(entry.find("Exec=/opt/x/Tool.exe"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Name=Tool\n"), std::string::npos);
  EXPECT_EQ(ZSys::CreateShortcut("/opt/x/a b", dir, "My App.desktop", "Pen", 1, 0), tools::kSuccess);
  EXPECT_NE(ReadFile(fs::path(dir) / "My App.desktop").find("Comment=Pen"), std::string::npos);
  EXPECT_EQ(ZSys::CreateShortcut("/opt/x/Tool", "", "", "", 1, 0), "ERR:Param lpszLnkFileDir is Empty");
  EXPECT_EQ(ZSys::CreateDesktopShortcut("/opt/x/Tool", "T.desktop"), tools::kSuccess);
  EXPECT_TRUE(fs::exists(root.paths().desktop / "T.desktop"));
}

TEST(ToolSysHelpers, ShortcutsCarryTheIconOfTheTargetsFolder) {
  ScopedRoot root;
  const fs::path program = root.path() / "opt/Penpanel";
  WriteFile(program / tools::kProgramIconFile, "png");
  const fs::path links = root.path() / "links";
  fs::create_directories(links);
  ASSERT_EQ(ZSys::CreateShortcut((program / "penpanel").string(), links.string(), "A.desktop", "", 1, 0),
            tools::kSuccess);
  // The newlines on both sides make the search match a whole line, so a longer path or another key
  // with the same ending does not pass.
  EXPECT_NE(ReadFile(links / "A.desktop").find("\nIcon=" + (program / tools::kProgramIconFile).string() + "\n"),
            std::string::npos)
      << ReadFile(links / "A.desktop");
  // without one, the icon theme's
  ASSERT_EQ(ZSys::CreateShortcut("/elsewhere/tool", links.string(), "B.desktop", "", 1, 0), tools::kSuccess);
  EXPECT_NE(ReadFile(links / "B.desktop").find("\nIcon=penpanel\n"), std::string::npos);
  // every user of a desktop reads a menu entry
  EXPECT_EQ(fs::status(links / "A.desktop").permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST(ToolSysHelpers, DesktopFolderIsTheOneUserDirsNames) {
  testing_support::TempDir dir;
  const fs::path home = dir.path() / "home";
  // A null text means no file. $HOME is expanded, escaped quotes are resolved, and an absolute
  // path lands below the root given to MakeSystemPaths: /data/desk becomes data/desk under the
  // temporary folder. Of two assignments the last wins. An unclosed quote, a relative path and
  // $HOMEWORK, which only begins like $HOME, fall back to Desktop.
  const std::pair<const char*, fs::path> cases[] = {
      {nullptr, home / "Desktop"},
      {"XDG_DESKTOP_DIR=\"$HOME/桌面\"\n", home / "桌面"},
      {"# comment\nXDG_DOWNLOAD_DIR=\"$HOME/dl\"\n  XDG_DESKTOP_DIR=\"$HOME//My \\\"Desk\\\"/\"\n", home / "My \"Desk\"/"},
      {"XDG_DESKTOP_DIR=\"/data/desk\"\n", dir.path() / "data/desk"},
      {"XDG_DESKTOP_DIR=\"$HOME\"\n", home},
      {"XDG_DESKTOP_DIR=\"$HOME/a\"\nXDG_DESKTOP_DIR=\"$HOME/b\"\n", home / "b"},
      {"XDG_DESKTOP_DIR=\"$HOME/open\n", home / "Desktop"},
      {"XDG_DESKTOP_DIR=\"relative\"\n", home / "Desktop"},
      {"XDG_DESKTOP_DIR=\"$HOMEWORK\"\n", home / "Desktop"},
  };
  for (const auto& [text, expected] : cases) {
    // Each row starts without a home folder, so no user-dirs.dirs from the row before can answer
    // for it.
    fs::remove_all(home);
    if (text != nullptr) WriteFile(home / ".config/user-dirs.dirs", text);
    for (bool systemWide : {false, true}) {
      EXPECT_EQ(tools::MakeSystemPaths(dir.path(), systemWide).desktop, expected) << (text ? text : "no file");
    }
  }
  // the superuser reads no file another user could have put there
  if (geteuid() == 0) {
    WriteFile(dir.path() / "elsewhere", "XDG_DESKTOP_DIR=\"$HOME/planted\"\n");
    fs::remove(home / ".config/user-dirs.dirs");
    // One link, two answers: with system-wide paths it is ignored and the default stays, with
    // user-level paths it is followed to home/planted.
    fs::create_symlink(dir.path() / "elsewhere", home / ".config/user-dirs.dirs");
    EXPECT_EQ(tools::MakeSystemPaths(dir.path(), true).desktop, home / "Desktop");
    EXPECT_EQ(tools::MakeSystemPaths(dir.path(), false).desktop, home / "planted");
  }
}

TEST(ToolSysHelpers, AutoRunIsAnAutostartEntry) {
  ScopedRoot root;
  EXPECT_TRUE(ZSys::SetAutoRun("/opt/Penpanel/penpanel", 1));
  fs::path entry = root.paths().autostart / "penpanel.desktop";
  EXPECT_NE(ReadFile(entry).find("Exec=/opt/Penpanel/penpanel"), std::string::npos);
  EXPECT_TRUE(ZSys::SetAutoRun("/opt/Penpanel/penpanel", 0));
  EXPECT_FALSE(fs::exists(entry));
}

TEST(ToolRegStore, ValuesKeepOrderAndIgnoreCase) {
  ScopedRoot root;
  tools::ZRegStore store = tools::RegStore();
  const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Penpanel";
  EXPECT_TRUE(tools::SetRegString(key, "DisplayName", "NORVI Tablet"));
  EXPECT_TRUE(tools::SetRegString(key, "InstallPath", "/opt/Penpanel"));
  EXPECT_TRUE(tools::SetRegDword(tools::RegRoot::kLocalMachine, key, "EstimatedSize", 42));
  // The name differs only in case, so this replaces the first value. The entry keeps its place and
  // its original spelling, DisplayName, and the count stays at three.
  EXPECT_TRUE(tools::SetRegString(key, "displayname", "Renamed"));  // replaces in place
  auto values = store.Values(tools::RegRoot::kLocalMachine, "software/MICROSOFT/windows/currentversion/uninstall/penpanel");
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0].name, "DisplayName");
  EXPECT_EQ(values[0].value.text, "Renamed");
  // "Renamed" has 7 characters of 2 bytes each, hence 14.
  EXPECT_EQ(values[0].value.byteCount, 14u);  // UTF-16 without the terminating zero
  EXPECT_EQ(values[2].value.number, 42u);
  std::string text;
  EXPECT_TRUE(tools::GetRegString(key, "INSTALLPATH", text));
  EXPECT_EQ(text, "/opt/Penpanel");
  EXPECT_FALSE(tools::GetRegString(key, "EstimatedSize", text));  // not a text
  EXPECT_FALSE(tools::GetRegString(key, "Missing", text));

  // A tree goes with its sub-keys, never a sibling that shares the prefix.
  tools::SetRegString("Software\\Penpanel\\Sub", "A", "1");
  tools::SetRegString("Software\\Penpanel2", "A", "2");
  EXPECT_EQ(store.SubKeys(tools::RegRoot::kLocalMachine, "Software"), (std::vector<std::string>{"Microsoft", "Penpanel", "Penpanel2"}));
  EXPECT_EQ(tools::DeleteRegKeyTree(tools::RegRoot::kLocalMachine, "Software\\Penpanel"), 0);
  EXPECT_FALSE(store.KeyExists(tools::RegRoot::kLocalMachine, "Software\\Penpanel\\Sub"));
  EXPECT_TRUE(tools::GetRegString("Software\\Penpanel2", "A", text));
  // The tree is gone by now, so the second deletion reports 2 instead of 0.
  EXPECT_EQ(tools::DeleteRegKeyTree(tools::RegRoot::kLocalMachine, "Software\\Penpanel"), 2);
  // An empty key is refused rather than read as the whole hive.
  EXPECT_FALSE(store.DeleteTree(tools::RegRoot::kLocalMachine, ""));

  // The two hives are apart.
  EXPECT_TRUE(tools::SetRegDword(tools::RegRoot::kCurrentUser, "Run", "Penhost", 1));
  EXPECT_FALSE(store.GetValue(tools::RegRoot::kLocalMachine, "Run", "Penhost"));
  // DeleteRegValue takes no hive and works on the current user's, where the value was just
  // written. The second call finds nothing and says so.
  EXPECT_TRUE(tools::DeleteRegValue("Run", "penhost"));
  EXPECT_FALSE(tools::DeleteRegValue("Run", "penhost"));
}

// What a system install writes is read by every user's programs; a user-level
// install's own keys come first, and a user never writes the system's.
TEST(ToolRegStore, MachineKeysOfASystemInstallAreReadByEveryUser) {
  ScopedRoot root(true);
  const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Penpanel";
  ASSERT_TRUE(tools::SetRegString(key, "InstallPath", "/opt/Penpanel"));
  ASSERT_TRUE(tools::SetRegString(key, "DisplayName", "NORVI Tablet"));
  ASSERT_TRUE(tools::SetRegDword(tools::RegRoot::kCurrentUser, "Run", "Penhost", 1));
  const tools::SystemPaths system = tools::Paths();
  const fs::path machineHive = system.machineStateDir / "registry/HKLM.json";
  // Another user needs both bits: read on the hive file and execute on its folder, without which
  // the file cannot be reached by name.
  EXPECT_EQ(fs::status(machineHive).permissions() & fs::perms::others_read, fs::perms::others_read);
  EXPECT_EQ(fs::status(machineHive.parent_path()).permissions() & fs::perms::others_exec, fs::perms::others_exec);
  // the superuser's own keys are its own, not the machine's
  EXPECT_FALSE(fs::exists(system.machineStateDir / "registry/HKCU.json"));
  EXPECT_TRUE(fs::exists(system.userStateDir / "registry/HKCU.json"));

  // Goes on as a user-level install over the same root, so the hive written above now lies beneath
  // the user's own.
  tools::InstallSystemPaths(tools::MakeSystemPaths(root.path(), false));
  std::string text;
  EXPECT_TRUE(tools::GetRegString(key, "installpath", text));
  EXPECT_EQ(text, "/opt/Penpanel");
  // Kept to compare byte for byte at the end: neither the user's writes nor the deletion may
  // change the system's file.
  const std::string before = ReadFile(machineHive);
  ASSERT_TRUE(tools::SetRegString(key, "InstallPath", "/home/me/.local/share/Penpanel"));
  ASSERT_TRUE(tools::SetRegString("Software\\Mine", "A", "1"));
  EXPECT_TRUE(tools::GetRegString(key, "InstallPath", text));
  EXPECT_EQ(text, "/home/me/.local/share/Penpanel");
  // InstallPath exists in both layers and is listed once, with the user's value. DisplayName
  // exists only in the system's and shows through, which makes two.
  auto values = tools::RegStore().Values(tools::RegRoot::kLocalMachine, key);
  ASSERT_EQ(values.size(), 2u);  // ours over the system's, each name once
  EXPECT_EQ(values[1].value.text, "NORVI Tablet");
  EXPECT_EQ(tools::RegStore().SubKeys(tools::RegRoot::kLocalMachine, "Software"),
            (std::vector<std::string>{"Microsoft", "Mine"}));
  // Only the user's layer is deleted. The key still exists in the system's, so the lookup after
  // this finds /opt/Penpanel again.
  EXPECT_EQ(tools::DeleteRegKeyTree(tools::RegRoot::kLocalMachine, key), 0);
  EXPECT_TRUE(tools::GetRegString(key, "InstallPath", text));  // the system's again
  EXPECT_EQ(text, "/opt/Penpanel");
  EXPECT_EQ(ReadFile(machineHive), before);
}

// The superuser reads and writes no hive below a folder another user has a say in.
TEST(ToolRegStore, TheSuperuserUsesNoHiveInAnotherUsersFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the superuser";
  ScopedRoot root(true);
  constexpr uid_t kNobody = 65534;
  const fs::path userHive = tools::Paths().userStateDir / "registry/HKCU.json";
  // Written by hand with one value, "x", whose 2 bytes are one UTF-16 unit. The read that follows
  // proves the file is well formed, so the later refusals come from the folder's owner alone.
  WriteFile(userHive, R"({"keys":[{"path":"Run","values":[{"name":"A","type":"REG_SZ","data":"x","bytes":2}]}]})");
  EXPECT_TRUE(tools::RegStore().GetValue(tools::RegRoot::kCurrentUser, "Run", "A"));
  ASSERT_EQ(chown(tools::Paths().userStateDir.c_str(), kNobody, kNobody), 0);
  EXPECT_FALSE(tools::RegStore().GetValue(tools::RegRoot::kCurrentUser, "Run", "A"));
  EXPECT_FALSE(tools::SetRegDword(tools::RegRoot::kCurrentUser, "Run", "B", 1));
  // a link on the way to the machine folder, made by another user
  const fs::path target = root.path() / "theirs";
  fs::create_directories(target);
  fs::create_directories(tools::Paths().machineStateDir.parent_path());
  fs::create_symlink(target, tools::Paths().machineStateDir);
  // lchown changes the owner of the link itself; chown would follow it and change the target
  // instead. The target has to stay empty, which shows that nothing was written through the link.
  ASSERT_EQ(lchown(tools::Paths().machineStateDir.c_str(), kNobody, kNobody), 0);
  EXPECT_FALSE(tools::SetRegString("Software\\Penpanel", "InstallPath", "/opt/Penpanel"));
  EXPECT_TRUE(fs::is_empty(target));
}

TEST(ToolSysHelpers, KillByNameEndsEveryOtherProcessOfThatNameAndSparesTheCaller) {
  testing_support::TempDir dir;
  // A name of our own, so no other program on this machine is touched.
  std::string name = "toolkill" + std::to_string(getpid());
  fs::path exe = dir.path() / name;
  // A copy under its own name, since processes are matched by the name of their program file. The
  // plain /bin/sleep started below must survive.
  fs::copy_file("/bin/sleep", exe);
  testing_support::ChildProcess a(exe, {"30"});
  testing_support::ChildProcess b(exe, {"30"});
  testing_support::ChildProcess other("/bin/sleep", {"30"});
  ASSERT_TRUE(a.Started() && b.Started() && other.Started());
  // Right after the start the child may not have replaced its image yet and would still carry the
  // test's name, so the kill waits until the copy is what runs.
  ASSERT_TRUE(testing_support::WaitUntil([&] { return platform::GetProcessImagePath(a.pid()) == exe.string(); }));
  ZSys::KillProcessByName("  " + name + " ");
  // 128 plus the signal number is how the helper reports an ending by signal; for SIGKILL, 9, that
  // is 137.
  EXPECT_EQ(a.WaitExit(3000), 128 + SIGKILL);
  EXPECT_EQ(b.WaitExit(3000), 128 + SIGKILL);
  EXPECT_TRUE(other.Running());
  ZSys::KillProcessByName("");
}

TEST(ToolSysHelpers, SystemBitsAndJsonBlock) {
  // this test is a native build: a 64-bit one runs on a 64-bit system
  if (sizeof(void*) == 8) EXPECT_EQ(ZSys::GetSystemBits(), 64);
  EXPECT_FALSE(ZSys::IsCompatibilityProcess());
  Json::Value v(Json::objectValue);
  v["bSilent"] = false;
  std::string block = tools::JsonToCmdLine(v);
  EXPECT_EQ(block.rfind("Json=", 0), 0u);
  // The block holds no quotes: each one is written as \@, so the member name appears as
  // \@bSilent\@.
  EXPECT_EQ(block.find('"'), std::string::npos);
  EXPECT_NE(block.find("\\@bSilent\\@"), std::string::npos);
  EXPECT_EQ(tools::FormatInt64(-9000000000LL), "-9000000000");
}

}  // namespace
