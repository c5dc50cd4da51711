// Pensetup and Uninstall, the real programs on a private X server, installing
// into and removing from a system root in a temporary folder. The windows are
// driven by clicking their named controls; every page is saved to screens/.

#include <gtest/gtest.h>

#include <json/value.h>

#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/common/sys_helpers.h"
#include "InstallUpdateUninstall/common/system_paths.h"
#include "InstallUpdateUninstall/pensetup/main_frame.h"
#include "InstallUpdateUninstall/workers/drivers.h"
#include "InstallUpdateUninstall/workers/uninstall_obj.h"
#include "foundation/local_mail.h"
#include "platform/system/process_list.h"
#include "tests/e2e/mail_peer_process.h"
#include "tests/e2e/setup_world.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;
using testing_support::WaitUntil;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every file below the root, relative.
std::set<std::string> Snapshot(const fs::path& root) { return SetupWorld::FilesBelow(root); }

class SetupE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!m_World.Ready()) GTEST_SKIP() << "no private X server";
    // files that belong to others and must survive everything
    for (const fs::path& p : {tools::Paths().localAppData / "OtherProgram" / "keep.txt",
                              tools::Paths().installBase / "OtherProgram" / "keep.txt",
                              tools::Paths().desktop / "other.desktop"}) {
      fs::create_directories(p.parent_path());
      std::ofstream(p) << "keep";
    }
  }

  // Licence page → agree → install → the page after the drivers step.
  void InstallThroughWindow(ChildProcess& setup, const std::string& shotPrefix, int skin = 0) {
    const size_t from = m_World.SetupLog().size();  // an earlier run's lines come before
    auto logNow = [&] { return m_World.SetupLog().substr(from); };
    ASSERT_NO_FATAL_FAILURE(StartInstalling(setup, shotPrefix, skin));
    ASSERT_TRUE(WaitUntil([&] { return logNow().find("drivers done") != std::string::npos; }, kInstallLimitMs))
        << logNow();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(m_World.Shot(m_Window, shotPrefix + "-finish"));
  }

  // Licence page → agree → install; m_Window is the installer's window.
  void StartInstalling(ChildProcess& setup, const std::string& shotPrefix, int skin = 0) {
    auto w = m_World.X().WaitWindowOf(setup.pid(), kWindowLimitMs, 400);
    ASSERT_TRUE(w) << "no installer window";
    const size_t from = m_World.SetupLog().size();
    auto logNow = [&] { return m_World.SetupLog().substr(from); };
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(m_World.Shot(*w, shotPrefix + "-licence"));
    const QRect install = m_World.SetupControl(setup::kInstallButton, skin);
    const QRect agree = m_World.SetupControl(setup::kAgreeOption, skin);
    ASSERT_FALSE(install.isEmpty());
    ASSERT_FALSE(agree.isEmpty());
    // disabled until the licence is agreed to
    m_World.ClickIn(*w, install);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(logNow().find("progress "), std::string::npos);
    m_World.ClickIn(*w, agree);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(m_World.Shot(*w, shotPrefix + "-licence-agreed"));
    m_World.ClickIn(*w, install);
    m_Window = *w;
  }

  // Waits until Pensetup's log since `from` holds `line`.
  bool WaitLog(size_t from, const std::string& line) {
    return WaitUntil([&] { return m_World.SetupLog().substr(from).find(line) != std::string::npos; }, kInstallLimitMs);
  }

  void ClickFinishAndWaitExit(ChildProcess& setup) {
    m_World.ClickIn(m_Window, m_World.SetupControl(setup::kFinishButton, 0, setup::kPageFinish));
    auto code = setup.WaitExit(15000);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0) << ReadText(m_World.Dir() / "pensetup.out");
  }

  void Install() {
    auto setup = m_World.StartSetup();
    InstallThroughWindow(*setup, "pensetup");
    ClickFinishAndWaitExit(*setup);
    WaitSettingsAppWindow();
  }

  // The settings application the finish button started, once its window is up: a window that came up
  // later would cover the next program's window and take its clicks.
  void WaitSettingsAppWindow() {
    const fs::path exe = m_World.ProgramFolder() / "penpanel";
    pid_t pid = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
          for (const auto& p : platform::ListProcesses()) {
            std::error_code ec;
            if (fs::read_symlink("/proc/" + std::to_string(p.pid) + "/exe", ec) == exe) pid = static_cast<pid_t>(p.pid);
          }
          return pid != 0;
        },
        kWindowLimitMs));
    EXPECT_TRUE(m_World.X().WaitWindowOf(pid, kWindowLimitMs, 400));
  }

  // Runs the installed Uninstall through its pages; returns when it ended.
  void UninstallThroughWindow(const std::string& shotPrefix) {
    ChildProcess first(m_World.ProgramFolder() / "uninstall", {}, m_World.Env(), m_World.Dir() / "uninstall.out");
    RemoveThroughOpenWindow(shotPrefix);
    first.WaitExit(5000);
  }

  // The uninstaller's window (it runs from the temporary folder by now).
  void RemoveThroughOpenWindow(const std::string& shotPrefix) {
    auto w = m_World.X().WaitWindowTitled("卸载程序", kWindowLimitMs);
    ASSERT_TRUE(w) << "no uninstaller window: " << ReadText(m_World.Dir() / "uninstall.out");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(m_World.Shot(*w, shotPrefix + "-confirm"));
    m_World.X().Click(w->x + kUninstallYesX, w->y + kBottomButtonY);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(m_World.Shot(*w, shotPrefix + "-progress"));
    const fs::path folder = m_World.ProgramFolder();
    uninstall::UninstallEntry entry;
    // A click that came before the window took input is lost: click again while nothing was removed (the
    // progress page has no button there).
    ASSERT_TRUE(WaitUntil(
        [&] {
          if (WaitUntil([&] { return !fs::exists(folder / "penhost"); }, 3000)) return true;
          m_World.X().Click(w->x + kUninstallYesX, w->y + kBottomButtonY);
          return false;
        },
        kInstallLimitMs))
        << ReadText(m_World.Dir() / "uninstall.out");
    ASSERT_TRUE(WaitUntil([&] { return !uninstall::ReadUninstallEntry(tools::GetProjectName(), entry); },
                          kInstallLimitMs));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(m_World.Shot(*w, shotPrefix + "-done"));
    m_World.X().Click(w->x + kCentreX, w->y + kBottomButtonY);
    EXPECT_TRUE(WaitUntil([&] { return m_World.X().WindowsTitled("卸载程序").empty(); }, kWindowLimitMs));
  }

  SetupWorld m_World;
  XWindowInfo m_Window;
};

TEST_F(SetupE2E, InstallsIntoTheRootAndTheInstalledDriverStartsFromThere) {
  auto setup = m_World.StartSetup();
  InstallThroughWindow(*setup, "pensetup");

  // progress messages: every entry in order, then the copy's end, then the drivers
  const std::string log = m_World.SetupLog();
  std::regex line("progress (\\d+)/(\\d+)");
  int last = -1, count = 0, total = 0;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
    const int i = std::stoi((*it)[1]);
    EXPECT_GT(i, last);
    last = i;
    total = std::stoi((*it)[2]);
    ++count;
  }
  const std::set<std::string> payload = m_World.PayloadEntries();
  ASSERT_FALSE(payload.empty());
  EXPECT_EQ(count, static_cast<int>(payload.size()));
  EXPECT_EQ(last, total - 1);
  const size_t copied = log.find("payload copied and registered");
  ASSERT_NE(copied, std::string::npos);
  EXPECT_GT(copied, log.rfind("progress "));
  EXPECT_GT(log.find("drivers done: finish page"), copied);

  // the files, the menu and desktop entries, autostart, the uninstall entry
  const fs::path folder = m_World.ProgramFolder();
  const std::set<std::string> installed = SetupWorld::FilesBelow(folder);
  for (const std::string& e : payload) EXPECT_TRUE(installed.count(e)) << e;
  uninstall::UninstallEntry entry;
  ASSERT_TRUE(uninstall::ReadUninstallEntry(tools::GetProjectName(), entry));
  EXPECT_EQ(entry.DisplayName, tools::GetDisplayName());
  EXPECT_EQ(fs::path(entry.InstallPath), folder);
  auto mentions = [&](const fs::path& dir) {
    for (const std::string& f : SetupWorld::FilesBelow(dir)) {
      if (ReadText(dir / f).find(folder.string()) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(mentions(tools::Paths().desktop));
  EXPECT_TRUE(mentions(tools::Paths().commonPrograms));
  EXPECT_TRUE(mentions(tools::Paths().autostart));
  if (tools::Paths().systemWide) EXPECT_TRUE(fs::exists(tools::Paths().udevRules / setup::kUdevRuleName));

  // the finish button starts the installed settings application and ends Pensetup
  ClickFinishAndWaitExit(*setup);
  EXPECT_EQ(m_World.SetupLog().find("the installed settings application did not start"), std::string::npos);
  // it runs from the program folder (its mailbox comes up); the removal tool's close ends it and its Penhost
  EXPECT_TRUE(WaitUntil([] { return foundation::ZLocalMail::IsMailExist(kPenpanelMail); }, 20000));
  EXPECT_TRUE(m_World.CloseSettingsApp());

  // the installed driver runs from the program folder with its packs
  MailPeerProcess penpanel(kPenpanelMail, m_World.Dir() / "peer.out");
  ASSERT_TRUE(penpanel.Started());
  ChildProcess penhost(folder / "penhost", {R"({"Brand":"NORVI"})"}, m_World.Env());
  EXPECT_TRUE(WaitUntil([] { return foundation::ZLocalMail::IsMailExist(kPenhostMail); }, 15000));
  EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(penhost.pid()) + "/exe"), folder / "penhost");
  penhost.Kill(SIGTERM);
  penhost.WaitExit(5000);
}

TEST_F(SetupE2E, UninstallRemovesExactlyWhatWasInstalled) {
  const std::set<std::string> before = Snapshot(m_World.Root());
  Install();
  const std::set<std::string> installed = Snapshot(m_World.Root());
  ASSERT_GT(installed.size(), before.size());
  UninstallThroughWindow("uninstall");

  const std::set<std::string> after = Snapshot(m_World.Root());
  // everything of the others is still there
  for (const std::string& f : before) EXPECT_TRUE(after.count(f)) << "removed: " << f;
  // what is left of the installation lies in the user's data folders only (the
  // settings, and Penfetch's identifier in the roaming folder, started by the
  // finish button's Penpanel) and in the registry store and driver-tool record,
  // whose files stay
  const std::string data = fs::relative(m_World.DataFolder(), m_World.Root()).string();
  const std::string roaming =
      fs::relative(tools::Paths().appData / tools::GetBrandName() / "data", m_World.Root()).string();
  const std::string state = fs::relative(tools::Paths().stateDir, m_World.Root()).string();
  for (const std::string& f : after) {
    if (before.count(f)) continue;
    EXPECT_TRUE(f.rfind(data, 0) == 0 || f.rfind(roaming, 0) == 0 || f.rfind(state, 0) == 0)
        << "left behind: " << f;
  }
  EXPECT_FALSE(fs::exists(m_World.ProgramFolder()));
  // the temporary copy removed itself
  EXPECT_FALSE(fs::exists(tools::Paths().temp / uninstall::kTempCopyName));
}

TEST_F(SetupE2E, SilentRemovalShowsNothingAndRemovesEverything) {
  Install();
  Json::Value block(Json::objectValue);
  block["bSilent"] = true;
  ChildProcess silent(m_World.ProgramFolder() / "uninstall", {tools::JsonToCmdLine(block)}, m_World.Env(),
                      m_World.Dir() / "silent.out");
  bool windowSeen = false;
  std::optional<int> code;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kInstallLimitMs);
  while (!code && std::chrono::steady_clock::now() < end) {
    windowSeen = windowSeen || !m_World.X().WindowsTitled("卸载程序").empty();
    code = silent.WaitExit(50);
  }
  ASSERT_TRUE(code.has_value());
  EXPECT_FALSE(windowSeen);
  // the temporary copy ends when its removal is done
  uninstall::UninstallEntry entry;
  EXPECT_TRUE(WaitUntil([&] { return !uninstall::ReadUninstallEntry(tools::GetProjectName(), entry); }, 15000));
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(m_World.ProgramFolder() / "penhost"); }, 15000));
}

TEST_F(SetupE2E, SecondSetupRemovesThePreviousInstallationFirstAndKeepsTheSettings) {
  Install();
  fs::create_directories(m_World.DataFolder());
  std::ofstream(m_World.DataFolder() / "Setting.json") << R"({"Skin": 1, "EnableFeedback": 0})";
  std::ofstream(m_World.DataFolder() / "vk.js") << R"({"Mine": "kept"})";

  auto setup = m_World.StartSetup();
  // the question about the previous installation, answered with OK
  auto box = m_World.X().WaitWindowOf(setup->pid(), kWindowLimitMs);
  ASSERT_TRUE(box);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(m_World.Shot(*box, "pensetup-previous-question"));
  m_World.X().Key(XK_Return, box->x + box->width / 2, box->y + box->height / 2);
  // the previous version's uninstaller, in the dark skin the user chose
  RemoveThroughOpenWindow("uninstall-dark");
  InstallThroughWindow(*setup, "pensetup-dark", 1);
  ClickFinishAndWaitExit(*setup);

  // the old settings are kept aside (the old removal itself deletes Setting.json);
  // the new ones start afresh
  const std::string backup = ReadText(m_World.DataFolder().string() + ".backup/vk.js");
  EXPECT_NE(backup.find("\"Mine\""), std::string::npos) << backup;
  EXPECT_FALSE(fs::exists(m_World.DataFolder() / "vk.js"));
  const std::string fresh = ReadText(m_World.DataFolder() / "Setting.json");
  EXPECT_NE(fresh.find("\"EnableFeedback\" : 1"), std::string::npos) << fresh;
  EXPECT_EQ(fresh.find("Skin"), std::string::npos);
  uninstall::UninstallEntry entry;
  EXPECT_TRUE(uninstall::ReadUninstallEntry(tools::GetProjectName(), entry));
  EXPECT_TRUE(fs::exists(m_World.ProgramFolder() / "penhost"));
}

// A payload is all or nothing: an entry that points outside the program folder
// refuses it before the entries ahead of it are written.
TEST_F(SetupE2E, AnEntryOutsideTheFolderRefusesThePayloadWhole) {
  m_World.UsePayload({{"penhost", "new driver"}, {"lib/tool", "x"}, {"../escape", "evil"}});
  auto setup = m_World.StartSetup();
  const size_t from = m_World.SetupLog().size();
  StartInstalling(*setup, "pensetup-hostile");
  ASSERT_TRUE(WaitLog(from, "unpacking stopped")) << m_World.SetupLog();
  EXPECT_NE(m_World.SetupLog().find("\"../escape\" points outside"), std::string::npos);
  const fs::path folder = m_World.ProgramFolder();
  EXPECT_EQ(SetupWorld::FilesBelow(folder), std::set<std::string>{});
  EXPECT_FALSE(fs::exists(folder.parent_path() / "escape"));
}

// The unpacker writes each file to a new temporary file of its own: a link
// planted where the old "<entry>.part" went is neither written through nor
// renamed into place.
TEST_F(SetupE2E, LinksPlantedInTheProgramFolderAreNotWrittenThrough) {
  m_World.UsePayload({{"penhost", "new driver"}, {"data.rs", "new pack"}});
  const fs::path folder = m_World.ProgramFolder();
  const fs::path victim = m_World.Dir() / "victim";
  std::ofstream(victim) << "the user's own file";
  fs::create_directories(folder);
  fs::create_symlink(victim, folder / "penhost.part");
  fs::create_symlink(victim, folder / "data.rs");  // a link at the entry itself is replaced

  auto setup = m_World.StartSetup();
  const size_t from = m_World.SetupLog().size();
  StartInstalling(*setup, "pensetup-planted");
  ASSERT_TRUE(WaitLog(from, "payload copied and registered")) << m_World.SetupLog();
  EXPECT_EQ(m_World.SetupLog().find("unpacking stopped"), std::string::npos) << m_World.SetupLog();
  EXPECT_EQ(ReadText(victim), "the user's own file");
  for (const auto& [name, bytes] : {std::pair{"penhost", "new driver"}, std::pair{"data.rs", "new pack"}}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / name))) << name;
    EXPECT_EQ(ReadText(folder / name), bytes);
  }
}

}  // namespace
}  // namespace e2e
