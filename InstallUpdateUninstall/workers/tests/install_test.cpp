// The installation worker and the driver steps, installing a payload into a
// temporary system root: the program folder, the uninstall entry, links,
// autostart, the Wintab copies, the udev rule, and what is asked before
// programs are ended.

#include "InstallUpdateUninstall/workers/install_obj.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "InstallUpdateUninstall/common/reg_store.h"
#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "InstallUpdateUninstall/tests/tool_fixture.h"
#include "InstallUpdateUninstall/workers/drivers.h"
#include "platform/system/process.h"
#include "platform/system/process_list.h"
#include "tests/support/child_process.h"
#include "tests/support/stand_in.h"

namespace {
namespace fs = std::filesystem;
using tool_test::Posted;
using tool_test::ReadFile;
using tool_test::RecordingWindow;
using tool_test::ScopedRoot;

constexpr const char* kEntryKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Penpanel";

struct Installed {
  fs::path programDir;
  std::vector<Posted> messages;
  setup::InstallOutcome outcome;
};

Installed Install(const ScopedRoot& root, const std::vector<tool_test::ZipItem>& payload,
                  RecordingWindow* window, const std::string& penkill = {}) {
  fs::path module = root.path() / "media/pensetup";
  tool_test::WriteInstaller(module, payload, penkill);
  setup::ZInstallObj obj(module.string());
  EXPECT_TRUE(obj.Start(root.paths().installBase.string(), window));
  obj.WaitIdle();
  EXPECT_FALSE(obj.Start(root.paths().installBase.string(), window));  // one installation per process
  return {obj.GetTargetDir(), window ? window->Messages() : std::vector<Posted>{}, obj.Outcome()};
}

TEST(ToolInstallWorker, InstallsTheProgramFolderAndRegistersIt) {
  ScopedRoot root;
  RecordingWindow window;
  Installed result = Install(root, tool_test::TestPayload(), &window);
  fs::path p = root.paths().installBase / "Penpanel";
  ASSERT_EQ(result.programDir, p);
  EXPECT_TRUE(result.outcome.unpack.ok) << result.outcome.unpack.error;
  EXPECT_EQ(ReadFile(p / "penhost"), "penhost");
  EXPECT_TRUE(fs::exists(p / "x86/libwintab32.so"));

  // 2034 after each file entry (index among all 12 entries), then 2035.
  std::vector<Posted> expected;
  for (uint64_t i : {0, 1, 2, 3, 4, 5, 6, 8, 10, 11}) expected.push_back({2034, i, 12});
  expected.push_back({2035, 0, 0});
  EXPECT_EQ(result.messages, expected);

  tools::ZRegStore store = tools::RegStore();
  auto values = store.Values(tools::RegRoot::kLocalMachine, kEntryKey);
  std::vector<std::string> names;
  for (const auto& v : values) names.push_back(v.name);
  EXPECT_EQ(names, (std::vector<std::string>{"DisplayName", "Publisher", "InstallDate", "DisplayVersion",
                                             "InstallPath", "DisplayIcon", "UninstallString", "EstimatedSize"}));
  ASSERT_EQ(values.size(), 8u);
  EXPECT_EQ(values[0].value.text, "NORVI Tablet");
  EXPECT_EQ(values[1].value.text, "NORVI");
  EXPECT_TRUE(std::regex_match(values[2].value.text, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
  EXPECT_EQ(values[3].value.text, "1.0.0");
  EXPECT_EQ(values[4].value.text, p.string());
  EXPECT_EQ(values[5].value.text, (p / "penpanel").string());
  EXPECT_EQ(values[6].value.text, (p / "uninstall").string());
  EXPECT_EQ(values[7].value.type, tools::RegValue::Type::kDword);
  EXPECT_EQ(values[7].value.number, 1u);  // KiB, rounded up

  EXPECT_NE(ReadFile(root.paths().desktop / "NORVI Tablet.desktop").find("Exec=" + (p / "penpanel").string()),
            std::string::npos);
  fs::path menu = root.paths().commonPrograms / "NORVI Tablet";
  EXPECT_TRUE(fs::exists(menu / "NORVI Tablet.desktop"));
  EXPECT_NE(ReadFile(menu / "Uninstall NORVI Tablet.desktop").find((p / "uninstall").string()), std::string::npos);
  EXPECT_NE(ReadFile(root.paths().autostart / "penpanel.desktop").find((p / "penpanel").string()), std::string::npos);
}

TEST(ToolInstallWorker, DriverStepsThenTheWintabCheck) {
  ScopedRoot root;
  Installed result = Install(root, tool_test::TestPayload(), nullptr);
  // a link planted at a copy's place is replaced, never written through
  const fs::path victim = root.path() / "victim.txt";
  tool_test::WriteFile(victim, "mine");
  fs::path copy = root.paths().windowsDir / "lib/libwintab32.so";
  fs::path compat = root.paths().windowsDir / "lib32/libwintab32.so";
  fs::create_directories(compat.parent_path());
  fs::create_symlink(victim, compat);
  setup::DriverReport report = setup::InstallDrivers(result.programDir.string());
  // a 64-bit system: the 64-bit build in lib, the 32-bit build in lib32
  EXPECT_EQ(ReadFile(copy), ReadFile(result.programDir / "x64/libwintab32.so"));
  EXPECT_EQ(ReadFile(compat), ReadFile(result.programDir / "x86/libwintab32.so"));
  EXPECT_FALSE(fs::is_symlink(compat));
  EXPECT_EQ(ReadFile(victim), "mine");
  EXPECT_EQ(setup::PackagedWintabVersion(), tool_test::kTestWintabVersion);
  ASSERT_EQ(report.missing.size(), 1u);  // not the superuser's installation: no udev rule
  EXPECT_FALSE(fs::exists(root.paths().udevRules));

  std::string text;
  EXPECT_TRUE(tools::GetRegString("Software\\Penpanel", "InstallPath", text));
  EXPECT_EQ(text, result.programDir.string());
  tools::ZRegStore store = tools::RegStore();
  auto hold = store.GetValue(tools::RegRoot::kCurrentUser, "Software\\Microsoft\\Wisp\\Pen\\SysEventParameters", "HoldMode");
  ASSERT_TRUE(hold);
  EXPECT_EQ(hold->number, 3u);
  EXPECT_TRUE(store.GetValue(tools::RegRoot::kLocalMachine, "SOFTWARE\\Policies\\Microsoft\\TabletPC", "TurnOffPenFeedback"));
  EXPECT_EQ(store.Values(tools::RegRoot::kCurrentUser, "Control Panel\\Cursors").size(), 2u);

  auto record = setup::ReadDriverToolRecord();
  ASSERT_EQ(record.size(), 1u);
  fs::path tools = result.programDir / "driver/sha1/HID/amd64";
  EXPECT_EQ(record[0].tool, (tools / "devcon.exe").string());
  EXPECT_EQ(record[0].args, "INSTALL vmulti.inf norvi\\tablethid");
  EXPECT_EQ(record[0].dir, tools.string());

  std::string error;
  EXPECT_TRUE(setup::CheckWintabFiles(error)) << error;
  // each copy differing, then missing, named by its folder
  const struct {
    fs::path file;
    const char* changed;
    const char* missing;
  } copies[] = {{compat, "64:SysWOW64\\wintab32.dll Version error", "64:SysWOW64\\wintab32.dll is not exist"},
                {copy, "64:System32\\wintab32.dll Version error", "64:System32\\wintab32.dll is not exist"}};
  for (const auto& c : copies) {
    const std::string good = ReadFile(c.file);
    tool_test::WriteFile(c.file, "PensuiteFileVersion:9.9" + std::string(1, '\0'));
    EXPECT_FALSE(setup::CheckWintabFiles(error));
    EXPECT_EQ(error, c.changed);
    fs::remove(c.file);
    EXPECT_FALSE(setup::CheckWintabFiles(error));
    EXPECT_EQ(error, c.missing);
    tool_test::WriteFile(c.file, good);
  }
  EXPECT_TRUE(setup::CheckWintabFiles(error)) << error;
}

// udev applies the rule at once: its rules read again, uinput, hidraw and usb devices replayed.
TEST(ToolInstallWorker, TheSuperusersInstallationAddsTheUdevRuleAndReloadsUdev) {
  ScopedRoot root(true);
  testing_support::StandIn udevadm(root.path() / "bin", "udevadm");
  testing_support::ScopedPath path(root.path() / "bin");
  Installed result = Install(root, tool_test::TestPayload(), nullptr);
  EXPECT_EQ(result.programDir, root.path() / "opt/Penpanel");
  setup::DriverReport report = setup::InstallDrivers(result.programDir.string());
  EXPECT_TRUE(report.missing.empty());
  EXPECT_EQ(ReadFile(root.paths().udevRules / "70-norvi-tablet.rules"),
            ReadFile(result.programDir / "driver/udev/70-norvi-tablet.rules"));
  EXPECT_EQ(udevadm.Starts(), (std::vector<std::string>{
                                  "control --reload",
                                  "trigger --subsystem-match=misc --subsystem-match=hidraw --subsystem-match=usb"}));
  EXPECT_TRUE(fs::exists(root.path() / "usr/local/lib/libwintab32.so"));
  EXPECT_TRUE(fs::exists(root.path() / "etc/xdg/autostart/penpanel.desktop"));
}

TEST(ToolInstallWorker, UnusableNamesAndNoWindow) {
  {
    ScopedRoot root;
    Json::Value config = tool_test::ShippedConfig();
    config["ProjectName"] = "";
    tools::SetSuiteConfig(config);
    setup::ZInstallObj obj((root.path() / "missing").string());
    EXPECT_FALSE(obj.Start(root.paths().installBase.string(), nullptr));
    EXPECT_EQ(tool_test::ListFiles(root.path()), std::vector<std::string>{});
  }
  ScopedRoot root;
  Installed result = Install(root, tool_test::TestPayload(), nullptr);
  EXPECT_TRUE(fs::exists(result.programDir / "penpanel"));
}

TEST(ToolInstallWorker, HostilePayloadWritesNothingOutsideTheProgramFolder) {
  ScopedRoot root;
  RecordingWindow window;
  Installed result = Install(root, {{"ok.txt", "1"}, {"../../../escaped.txt", "evil"}, {"late.txt", "2"}}, &window);
  EXPECT_FALSE(result.outcome.unpack.ok);
  EXPECT_NE(result.outcome.unpack.error.find("outside"), std::string::npos) << result.outcome.unpack.error;
  EXPECT_EQ(window.Messages().back(), (Posted{2035, 0, 0}));
  for (const auto& file : tool_test::ListFiles(root.path())) {
    EXPECT_EQ(file.find("escaped"), std::string::npos) << file;
  }
  EXPECT_FALSE(fs::exists(result.programDir / "late.txt"));
}

TEST(ToolInstallWorker, KeyboardModeLeavesTheOldDriversAlone) {
  for (bool keyboard : {false, true}) {
    ScopedRoot root;
    Json::Value config = tool_test::ShippedConfig();
    config["KeyboardMode"] = keyboard ? 1 : 0;
    tools::SetSuiteConfig(config);
    fs::path old = root.path() / "old/Penpanel";
    tool_test::WriteFile(old / "driver/udev/70-norvi-tablet.rules", "rule");
    tools::SetRegString("Software\\Penpanel", "InstallPath", old.string());
    Install(root, tool_test::TestPayload(), nullptr);
    auto record = setup::ReadDriverToolRecord();
    EXPECT_EQ(record.size(), keyboard ? 0u : 2u) << keyboard;  // devcon remove, DIFxCmd /u
    if (!keyboard && record.size() == 2) {
      EXPECT_EQ(record[1].args, "/u \"" + (old / "driver/sha1/HID/amd64/vmulti.inf").string() +
                                    "\" DRIVER_PACKAGE_FORCE DRIVER_PACKAGE_LEGACY_MODE DRIVER_PACKAGE_SILENT");
    }
  }
}

TEST(ToolInstallWorker, UserSettingsAreSetAsideNotDeleted) {
  ScopedRoot root;
  fs::path data = root.paths().localAppData / "NORVI/data";
  tool_test::WriteFile(data / "Setting.json", R"({"Skin":1})");
  tool_test::WriteFile(data.string() + ".backup/old.txt", "older backup");
  EXPECT_TRUE(setup::BackupAndClearUserData(data.string()));
  EXPECT_FALSE(fs::exists(data));
  EXPECT_EQ(ReadFile(data.string() + ".backup/Setting.json"), R"({"Skin":1})");
  EXPECT_FALSE(fs::exists(data.string() + ".backup/old.txt"));
  EXPECT_TRUE(setup::BackupAndClearUserData(data.string()));  // nothing there: nothing to do
  for (const fs::path& bad : {fs::path("/"), root.paths().home, root.paths().localAppData / "data",
                             root.paths().localAppData / "Other/data", fs::path("relative/NORVI/data")}) {
    EXPECT_FALSE(setup::BackupAndClearUserData(bad.string())) << bad;
  }
  EXPECT_TRUE(fs::exists(root.paths().home));
}

TEST(ToolInstallWorker, ProgramsHoldingTheWintabLibraryAreEndedOnlyWhenTheUserAgrees) {
  // Penkill runs as its own process: it must see the same root.
  ScopedRoot root(platform::IsRunAsAdmin());
  setenv(tools::kSystemRootVariable, root.path().c_str(), 1);
  fs::path copy = root.paths().windowsDir / "lib/libwintab32.so";
  tool_test::WriteFile(copy, "a system copy");
  fs::path holderExe = root.path() / ("painter" + std::to_string(getpid()));
  fs::copy_file(WINTAB_HOLDER, holderExe);
  ASSERT_FALSE(ReadFile(testing_support::BinPath("penkill")).empty());
  std::string penkill = tool_test::MakeZip({{"Penkill_x86", ReadFile(testing_support::BinPath("penkill"))},
                                            {"Penkill_x64", ReadFile(testing_support::BinPath("penkill"))}});
  auto holding = [&](const testing_support::ChildProcess& child) {
    for (const auto& m : platform::ListProcessModules(child.pid())) {
      if (m.path == fs::weakly_canonical(copy).string()) return true;
    }
    return false;
  };
  for (bool agree : {false, true}) {
    testing_support::ChildProcess holder(holderExe, {"map", copy.string()});
    ASSERT_TRUE(testing_support::WaitUntil([&] { return holding(holder); }));
    RecordingWindow window(agree);
    tool_test::WriteInstaller(root.path() / "media/pensetup", tool_test::TestPayload(), penkill);
    setup::ZInstallObj obj((root.path() / "media/pensetup").string());
    ASSERT_TRUE(obj.Start((root.path() / (agree ? "b" : "a")).string(), &window));
    obj.WaitIdle();
    ASSERT_EQ(window.Questions().size(), 1u);
    EXPECT_EQ(window.Questions()[0], std::vector<std::string>{holderExe.filename().string()});
    if (agree) {
      EXPECT_EQ(holder.WaitExit(5000), 128 + SIGKILL);
    } else {
      EXPECT_TRUE(holder.Running());
    }
    // Penkill's temporary folder is gone again.
    for (const auto& file : tool_test::ListFiles(root.paths().temp)) EXPECT_EQ(file.find("penkill"), std::string::npos);
  }
  unsetenv(tools::kSystemRootVariable);
}

}  // namespace
