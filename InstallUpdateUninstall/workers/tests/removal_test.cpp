// The removal worker after a real installation into a temporary root: it
// removes exactly what was installed, counts and reports its items, and
// refuses to remove what is not an installation of the suite.

#include "InstallUpdateUninstall/workers/uninstall_obj.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "InstallUpdateUninstall/common/reg_store.h"
#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "InstallUpdateUninstall/tests/tool_fixture.h"
#include "InstallUpdateUninstall/workers/drivers.h"
#include "InstallUpdateUninstall/workers/install_obj.h"
#include "platform/core/json_util.h"

namespace {
namespace fs = std::filesystem;
using tool_test::Posted;
using tool_test::ReadFile;
using tool_test::RecordingWindow;
using tool_test::ScopedRoot;

// ReadUninstallEntry looks up the key that ends in the project name, and RunRemoval then compares
// this display name with the DisplayName stored there. Both must fit the installed entry, or the
// removal is refused.
constexpr const char* kDisplayName = "NORVI Tablet";
constexpr const char* kEntryKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Penpanel";

// What the user had before the suite came.
void WriteUserFiles(const ScopedRoot& root) {
  // Several of these files lie right beside something the suite installs, such as libother.so in
  // the folder that receives libwintab32.so. A removal that takes a whole shared folder would show
  // up as a missing neighbour.
  tool_test::WriteFile(root.paths().documents / "drawing.kra", "art");
  tool_test::WriteFile(root.paths().windowsDir / "lib/libother.so", "other");
  tool_test::WriteFile(root.paths().commonPrograms / "editor.desktop", "[Desktop Entry]");
  tool_test::WriteFile(root.paths().localAppData / "NORVI/data/EKeySetting.dt", "{}");
  tool_test::WriteFile(root.paths().localAppData / "NORVI/data/Setting.json", "{}");
  tools::SetRegString("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other", "DisplayName", "Other");
}

fs::path InstallSuite(const ScopedRoot& root) {
  // The installer goes below media/, which UserVisibleFiles leaves out. Otherwise a list taken
  // before InstallSuite could not equal one taken after the removal.
  tool_test::WriteInstaller(root.path() / "media/pensetup", tool_test::TestPayload());
  setup::ZInstallObj obj((root.path() / "media/pensetup").string());
  EXPECT_TRUE(obj.Start(root.paths().installBase.string(), nullptr));
  obj.WaitIdle();
  setup::InstallDrivers(obj.GetTargetDir());
  return obj.GetTargetDir();
}

// Files of the root that are not the registry store or the driver-tool record.
std::vector<std::string> UserVisibleFiles(const ScopedRoot& root) {
  std::vector<std::string> out;
  fs::path state = fs::relative(root.paths().stateDir, root.path());
  for (const auto& f : tool_test::ListFiles(root.path())) {
    // rfind with position 0 matches at the start of the name only, so this is a prefix test and a
    // "media/" deeper in a path is kept.
    if (f.rfind(state.string(), 0) != 0 && f.rfind("media/", 0) != 0) out.push_back(f);
  }
  return out;
}

TEST(ToolRemovalWorker, RemovesExactlyWhatWasInstalled) {
  ScopedRoot root;
  WriteUserFiles(root);
  std::vector<std::string> before = UserVisibleFiles(root);
  fs::path p = InstallSuite(root);
  // Proves that the driver library really arrived; without this the comparison below could pass
  // although nothing had been installed.
  ASSERT_TRUE(fs::exists(root.paths().windowsDir / "lib/libwintab32.so"));

  RecordingWindow window;
  uninstall::ZUninstallObj obj;
  ASSERT_TRUE(obj.Start(kDisplayName, false, &window));
  obj.WaitIdle();

  std::vector<std::string> after = UserVisibleFiles(root);
  std::vector<std::string> expected;
  for (const auto& f : before) {
    // RunRemoval deletes Setting.json even when removeUserData is false, while EKeySetting.dt
    // beside it has to survive.
    if (f.find("NORVI/data/Setting.json") == std::string::npos) expected.push_back(f);  // the settings file goes
  }
  EXPECT_EQ(after, expected);
  EXPECT_FALSE(fs::exists(p));
  tools::ZRegStore store = tools::RegStore();
  EXPECT_FALSE(store.KeyExists(tools::RegRoot::kLocalMachine, kEntryKey));
  EXPECT_FALSE(store.KeyExists(tools::RegRoot::kLocalMachine, "Software\\Penpanel"));
  EXPECT_TRUE(store.KeyExists(tools::RegRoot::kLocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other"));

  // Items: the program folder's 10 files, the desktop link, the menu's 2, the pinned link.
  auto messages = window.Messages();
  ASSERT_EQ(messages.size(), 15u);
  // The total stays 14 in each message while the first number climbs from 1, because RunRemoval
  // counts everything before it deletes anything. The second sweep in HandlePack reports no files,
  // so no fifteenth item appears.
  for (uint64_t i = 0; i < 14; ++i) EXPECT_EQ(messages[i], (Posted{1025, i + 1, 14})) << i;
  EXPECT_EQ(messages.back(), (Posted{1026, 0, 0}));
  EXPECT_EQ(obj.ItemsTotal(), 14);
  EXPECT_EQ(obj.ProgramFolder(), p.string());

  auto record = setup::ReadDriverToolRecord();
  ASSERT_EQ(record.size(), 3u);  // devcon INSTALL, then devcon remove and DIFxCmd
  EXPECT_EQ(record[1].args, "remove norvi\\tablethid");
}

// RunSilent works on the calling thread, so there is no WaitIdle here. The data folder goes, but
// the brand's folder above it and the user's documents stay.
TEST(ToolRemovalWorker, SilentRemovalTakesTheUserDataToo) {
  ScopedRoot root;
  WriteUserFiles(root);
  fs::path p = InstallSuite(root);
  uninstall::ZUninstallObj obj;
  obj.RunSilent(kDisplayName, true);
  EXPECT_FALSE(fs::exists(root.paths().localAppData / "NORVI/data"));
  EXPECT_FALSE(fs::exists(root.paths().desktop / "NORVI Tablet.desktop"));
  EXPECT_TRUE(fs::exists(root.paths().documents / "drawing.kra"));
  EXPECT_TRUE(fs::exists(root.paths().localAppData / "NORVI"));
}

TEST(ToolRemovalWorker, AnotherProductOrNoInstallationRemovesNothing) {
  ScopedRoot root;
  WriteUserFiles(root);
  fs::path p = InstallSuite(root);
  std::vector<std::string> before = UserVisibleFiles(root);
  RecordingWindow window;
  uninstall::ZUninstallObj obj;
  // Start checks only the configured names, so it accepts this job; the wrong display name is
  // noticed later, on the worker.
  ASSERT_TRUE(obj.Start("Another Product", false, &window));
  obj.WaitIdle();
  EXPECT_EQ(UserVisibleFiles(root), before);
  ASSERT_FALSE(window.Messages().empty());
  // A refused run posts the done message from RunRemoval and again from HandlePack, so the loop
  // accepts several but no item message.
  for (const auto& m : window.Messages()) EXPECT_EQ(m, (Posted{1026, 0, 0}));
  EXPECT_EQ(obj.ProgramFolder(), "");
}

TEST(ToolRemovalWorker, AnEntryPointingElsewhereIsRefused) {
  // The display name matches in each case, so the path alone has to cause the refusal. HOME stands
  // for the test's home folder: "HOME/Documents" becomes that folder plus "/Documents". The last
  // path ends in the project's name without being that name.
  const char* paths[] = {"", "/", "HOME", "HOME/Documents", "relative/Penpanel", "HOME/NotPenpanel"};
  for (const char* path : paths) {
    ScopedRoot root;
    WriteUserFiles(root);
    std::string installPath = path;
    if (installPath.rfind("HOME", 0) == 0) installPath = root.paths().home.string() + installPath.substr(4);
    tools::SetRegString(kEntryKey, "DisplayName", kDisplayName);
    tools::SetRegString(kEntryKey, "InstallPath", installPath);
    // Gives the last case a real folder with content, so that a wrongly accepted path would lose a
    // file and change the list.
    tool_test::WriteFile(root.paths().home / "NotPenpanel/keep.txt", "keep");
    std::vector<std::string> before = UserVisibleFiles(root);
    uninstall::ZUninstallObj obj;
    obj.RunSilent(kDisplayName, true);
    EXPECT_EQ(UserVisibleFiles(root), before) << path;
  }
  // No names configured: nothing is even queued.
  ScopedRoot root;
  // With a null configuration CheckSuiteNames reports a problem, and Start returns before it
  // starts the worker.
  tools::SetSuiteConfig(Json::Value());
  uninstall::ZUninstallObj obj;
  EXPECT_FALSE(obj.Start("", false, nullptr));
}

TEST(ToolRemovalWorker, AFileThatCannotGoLeavesTheCountShortAndTheRunEnds) {
  ScopedRoot root;
  fs::path p = InstallSuite(root);
  // Declared after root and therefore destroyed before it.
  tool_test::UndeletableFile held(p / "x86/libwintab32.so");
  if (!held.Locked()) GTEST_SKIP() << "this system lets every file go";
  RecordingWindow window;
  uninstall::ZUninstallObj obj;
  ASSERT_TRUE(obj.Start(kDisplayName, false, &window));
  obj.WaitIdle();
  auto messages = window.Messages();
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages.back(), (Posted{1026, 0, 0}));
  // The message before the final one is the last item report. If the held file is the only one of
  // 14 items to stay, it reads 13 of 14.
  const Posted& last = messages[messages.size() - 2];
  EXPECT_EQ(last.msg, 1025u);
  EXPECT_LT(last.wParam, static_cast<uint64_t>(last.lParam));
  EXPECT_TRUE(fs::exists(p / "x86/libwintab32.so"));
  // Another file of the same folder is gone, so one failure does not stop the rest of the removal.
  EXPECT_FALSE(fs::exists(p / "penhost"));
}

TEST(ToolRemovalWorker, CommandLineBlock) {
  struct Case {
    const char* line;
    bool ok;
    const char* json;  // compact form of the result
  };
  // In the third case the first JsonEnd stands before Json=, so the text between them is empty and
  // does not parse. The fourth and fifth lack a mark, and the function returns before it touches
  // the result.
  const Case cases[] = {
      {"uninstall Json={\\@bSilent\\@:true}JsonEnd", true, R"({"bSilent":true})"},
      {"\"Json={\n   \\@bSilent\\@ : false\n}\nJsonEnd\"", true, R"({"bSilent":false})"},
      {"JsonEnd Json={\\@a\\@:1}JsonEnd", false, "{}"},
      {"no block", false, "null"},
      {"Json={\\@a\\@:1}", false, "null"},
      {"Json={broken JsonEnd", false, "{}"},
      {"Json=[1,2]JsonEnd", true, "[1,2]"},
  };
  for (const auto& c : cases) {
    Json::Value out(Json::objectValue);
    // The old key shows that a block which fails to parse still empties the object. The "null"
    // cases start from null instead, since there the result is left as it was.
    out["stale"] = 1;
    if (std::string(c.json) == "null") out = Json::Value();
    EXPECT_EQ(uninstall::ReadCmdLineJson(c.line, out), c.ok) << c.line;
    EXPECT_EQ(platform::json::ToCompact(out), c.json) << c.line;
  }
  // What the installer and the relaunch write comes back whole.
  Json::Value block(Json::objectValue);
  block["bSilent"] = false;
  // The value holds quotes, the quote mark itself and the word JsonEnd. Written unchanged, the
  // mark would be read as a quote and the word would end the block early.
  block["AppPath"] = "/tmp/a \"b\" c\\@d JsonEnd e";
  Json::Value back;
  ASSERT_TRUE(uninstall::ReadCmdLineJson("uninstall " + tools::JsonToCmdLine(block), back));
  EXPECT_EQ(back, block);
}

}  // namespace
