// Pensetup and Uninstall, the real programs on a private X server, installing
// into and removing from a system root in a temporary folder. The windows are
// driven by clicking their named controls; every page is saved to screens/.

#include <gtest/gtest.h>

#include <json/value.h>

#include <QColor>
#include <QImage>

#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "InstallUpdateUninstall/common/system_paths.h"
#include "InstallUpdateUninstall/pensetup/main_frame.h"
#include "InstallUpdateUninstall/tool_ui/tool_window.h"
#include "InstallUpdateUninstall/workers/drivers.h"
#include "InstallUpdateUninstall/workers/uninstall_obj.h"
#include "foundation/identity.h"
#include "foundation/local_mail.h"
#include "platform/window/endpoint.h"
#include "tests/e2e/mail_peer_process.h"
#include "tests/e2e/setup_world.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;
using testing_support::WaitUntil;
using testing_support::WhyCannotExecute;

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

  // The installer's main window (message boxes are smaller).
  std::optional<XWindowInfo> SetupWindow(ChildProcess& setup) {
    return m_World.X().WaitWindowOf(setup.pid(), kWindowLimitMs, 400);
  }

  // Licence page → agree → install (the install button refuses until the
  // licence is agreed to); m_Window is the installer's window. Returns when
  // the copy was asked for.
  void StartInstalling(ChildProcess& setup, const std::string& shotPrefix, int skin = 0) {
    auto found = SetupWindow(setup);
    ASSERT_TRUE(found) << "no installer window";
    const XWindowInfo w = m_Window = *found;
    const size_t from = m_World.SetupLog().size();  // an earlier run's lines come before
    m_World.X().Raise(w);
    ASSERT_TRUE(m_World.WaitPainted(w));
    EXPECT_TRUE(m_World.Shot(w, shotPrefix + "-licence"));
    const QRect install = m_World.SetupControl(setup::kInstallButton, skin);
    const QRect agree = m_World.SetupControl(setup::kAgreeOption, skin);
    ASSERT_FALSE(install.isEmpty());
    ASSERT_FALSE(agree.isEmpty());
    const QImage before = m_World.Grab(w);
    m_World.ClickIn(w, install);
    m_World.ClickIn(w, agree);
    // the agreement shows: both clicks were handled, in order
    ASSERT_TRUE(m_World.WaitChanged(w, before));
    EXPECT_EQ(m_World.SetupLog().find("progress ", from), std::string::npos);
    EXPECT_TRUE(m_World.Shot(w, shotPrefix + "-licence-agreed"));
    m_World.ClickIn(w, install);
  }

  // Waits until Pensetup's log since `from` holds `line`.
  bool WaitLog(size_t from, const std::string& line) {
    return WaitUntil([&] { return m_World.SetupLog().substr(from).find(line) != std::string::npos; }, kInstallLimitMs);
  }

  // The whole installation through the window, up to the page after the drivers step.
  void InstallThroughWindow(ChildProcess& setup, const std::string& shotPrefix, int skin = 0) {
    const size_t from = m_World.SetupLog().size();
    ASSERT_NO_FATAL_FAILURE(StartInstalling(setup, shotPrefix, skin));
    ASSERT_NO_FATAL_FAILURE(WaitInstalled(shotPrefix, from));
  }

  // The page after the drivers step of the installation started at log size `from`.
  void WaitInstalled(const std::string& shotPrefix, size_t from) {
    ASSERT_TRUE(WaitLog(from, "drivers done")) << m_World.SetupLog().substr(from);
    ASSERT_TRUE(m_World.WaitPainted(m_Window));
    EXPECT_TRUE(m_World.Shot(m_Window, shotPrefix + "-finish"));
  }

  // The finish button starts the installed settings application; returns
  // when it runs and, at its first start, when its window (the guide, which
  // comes up above everything) shows.
  void ClickFinishAndWaitExit(ChildProcess& setup, bool firstStart = true) {
    m_World.X().Raise(m_Window);
    m_World.ClickIn(m_Window, m_World.SetupControl(setup::kFinishButton, 0, setup::kPageFinish));
    auto code = setup.WaitExit(kWindowLimitMs);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0) << ReadText(m_World.Dir() / "pensetup.out");
    std::optional<pid_t> panel;
    ASSERT_TRUE(WaitUntil([&] { return (panel = SetupWorld::PidOf(m_World.ProgramFolder() / "penpanel")).has_value(); },
                          kWindowLimitMs));
    EXPECT_TRUE(WaitUntil([] { return foundation::ZLocalMail::IsMailExist(kPenpanelMail); }, kInstallLimitMs));
    if (firstStart) {
      EXPECT_TRUE(m_World.X().WaitWindowOf(*panel, kInstallLimitMs, 400)) << "the settings application shows no window";
    }
  }

  void Install() {
    auto setup = m_World.StartSetup();
    ASSERT_NO_FATAL_FAILURE(InstallThroughWindow(*setup, "pensetup"));
    ClickFinishAndWaitExit(*setup);
  }

  // Runs the installed Uninstall through its pages; returns when it ended.
  void UninstallThroughWindow(const std::string& shotPrefix) {
    ChildProcess first(m_World.ProgramFolder() / "uninstall", {}, m_World.Env(), m_World.Dir() / "uninstall.out");
    RemoveThroughOpenWindow(shotPrefix);
    first.WaitExit(5000);
  }

  // The uninstaller's window: it runs from its copy in the temporary folder.
  std::optional<XWindowInfo> UninstallWindow() {
    auto w = m_World.X().WaitWindowTitled("卸载程序", kWindowLimitMs);
    if (!w) return w;
    const fs::path copy = tools::Paths().temp / ("penpanel-uninstall-" + std::to_string(getuid())) / "uninstall";
    EXPECT_TRUE(WaitUntil([&] { return SetupWorld::PidOf(copy).has_value(); }, kWindowLimitMs))
        << "no uninstaller runs from " << copy;
    return w;
  }

  void RemoveThroughOpenWindow(const std::string& shotPrefix) {
    auto w = UninstallWindow();
    ASSERT_TRUE(w) << "no uninstaller window: " << ReadText(m_World.Dir() / "uninstall.out");
    // another window (the settings application the installer started) may lie above it
    m_World.X().Raise(*w);
    // A window just mapped shows what lay under it until it paints (the
    // settings application's window here): wait for the page's own main button
    // (above its text), not for any picture. The done page has one in the middle.
    const QRgb buttonColour = QColor::fromRgba(tool_ui::kPushButtonBk).rgb();
    const auto shows = [&](int x) {
      const QImage now = m_World.Grab(*w);
      return !now.isNull() && now.pixel(x, kBottomButtonY - 12) == buttonColour;
    };
    ASSERT_TRUE(WaitUntil([&] { return shows(kUninstallYesX); }, kWindowLimitMs))
        << m_World.X().DescribeScreen(ScreensDir() / (shotPrefix + "-no-confirm-page.png"));
    EXPECT_TRUE(m_World.Shot(*w, shotPrefix + "-confirm"));
    const QImage confirm = m_World.Grab(*w);
    m_World.X().Click(w->x + kUninstallYesX, w->y + kBottomButtonY);
    ASSERT_TRUE(m_World.WaitChanged(*w, confirm)) << ReadText(m_World.Dir() / "uninstall.out");
    EXPECT_TRUE(m_World.Shot(*w, shotPrefix + "-progress"));
    const fs::path folder = m_World.ProgramFolder();
    uninstall::UninstallEntry entry;
    ASSERT_TRUE(WaitUntil([&] { return !fs::exists(folder / "penhost"); }, kInstallLimitMs))
        << ReadText(m_World.Dir() / "uninstall.out");
    ASSERT_TRUE(WaitUntil([&] { return !uninstall::ReadUninstallEntry(tools::GetProjectName(), entry); },
                          kInstallLimitMs));
    // the done page: its finish button in the middle, where the other pages have none
    ASSERT_TRUE(WaitUntil([&] { return shows(kCentreX - 30); }, kInstallLimitMs))
        << "no done page: " << ReadText(m_World.Dir() / "uninstall.out")
        << m_World.X().DescribeScreen(ScreensDir() / (shotPrefix + "-no-done-page.png"));
    EXPECT_TRUE(m_World.Shot(*w, shotPrefix + "-done"));
    m_World.X().Raise(*w);
    m_World.X().Click(w->x + kCentreX, w->y + kBottomButtonY);
    EXPECT_TRUE(WaitUntil([&] { return m_World.X().WindowsTitled("卸载程序").empty(); }, kWindowLimitMs));
  }

  SetupWorld m_World;
  XWindowInfo m_Window;
};

TEST_F(SetupE2E, InstallsIntoTheRootAndTheInstalledDriverStartsFromThere) {
  // links planted where the Wintab copies go: replaced, never written through
  const fs::path lib = fs::path(tools::ZSys::GetWindowsDir()) / "lib";
  const fs::path lib32 = fs::path(tools::ZSys::GetWindowsDir()) / "lib32";
  const fs::path victim = m_World.Root() / "victim.txt";
  std::ofstream(victim) << "mine";
  fs::create_directories(lib);
  fs::create_directories(lib32);
  fs::create_symlink(victim, lib32 / "libwintab32.so");
  fs::create_symlink(victim, lib / "libwintab32.so.part");

  auto setup = m_World.StartSetup();
  ASSERT_NO_FATAL_FAILURE(InstallThroughWindow(*setup, "pensetup"));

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
  EXPECT_EQ(tools::Paths().desktop, m_World.Root() / "home/桌面");
  EXPECT_TRUE(mentions(tools::Paths().desktop));
  EXPECT_TRUE(mentions(tools::Paths().commonPrograms));
  // the desktop and menu entries show the icon the program folder carries
  for (const fs::path& dir : {tools::Paths().desktop, tools::Paths().commonPrograms}) {
    for (const std::string& f : SetupWorld::FilesBelow(dir)) {
      const std::string entry = ReadText(dir / f);
      if (entry.find(folder.string()) == std::string::npos) continue;
      EXPECT_NE(entry.find("\nIcon=" + (folder / tools::kProgramIconFile).string() + "\n"), std::string::npos)
          << f << ":\n" << entry;
    }
  }
  EXPECT_TRUE(QImage(QString::fromStdString((folder / tools::kProgramIconFile).string())).width() >= 48);
  EXPECT_TRUE(mentions(tools::Paths().autostart));
  if (tools::Paths().systemWide) EXPECT_TRUE(fs::exists(tools::Paths().udevRules / setup::kUdevRuleName));

  // a 64-bit system: the 32-bit build in lib32, the 64-bit build in lib, one
  // version, and the amd64 driver package
  EXPECT_NE(log.find("ZSys::GetSystemBits==64"), std::string::npos);
  const std::string copy32 = ReadText(lib32 / "libwintab32.so");
  const std::string copy64 = ReadText(lib / "libwintab32.so");
  EXPECT_FALSE(fs::is_symlink(lib32 / "libwintab32.so"));
  ASSERT_GT(copy32.size(), 4u);
  ASSERT_GT(copy64.size(), 4u);
  EXPECT_EQ(copy32[4], 1) << "not a 32-bit library";
  EXPECT_EQ(copy64[4], 2) << "not a 64-bit library";
  EXPECT_FALSE(tools::ZSys::GetFileVersion((lib32 / "libwintab32.so").string()).empty());
  EXPECT_EQ(tools::ZSys::GetFileVersion((lib32 / "libwintab32.so").string()),
            tools::ZSys::GetFileVersion((lib / "libwintab32.so").string()));
  EXPECT_TRUE(ReadText(victim) == "mine") << "written through the planted link";
  const auto record = setup::ReadDriverToolRecord();
  ASSERT_FALSE(record.empty());
  EXPECT_EQ(record.back().dir, (folder / "driver/sha1/HID/amd64").string());

  // the finish button starts the installed settings application from the program folder and ends Pensetup
  ClickFinishAndWaitExit(*setup);
  EXPECT_EQ(m_World.SetupLog().find("the installed settings application did not start"), std::string::npos);
  // the removal tool's close ends it and its Penhost
  EXPECT_TRUE(m_World.CloseSettingsApp());

  // the installed driver runs from the program folder with its packs
  MailPeerProcess penpanel(kPenpanelMail, m_World.Dir() / "peer.out");
  ASSERT_TRUE(penpanel.Started());
  ChildProcess penhost(folder / "penhost", {R"({"Brand":"NORVI"})"}, m_World.Env());
  EXPECT_TRUE(WaitUntil([] { return foundation::ZLocalMail::IsMailExist(kPenhostMail); }, 15000));
  EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(penhost.pid()) + "/exe"), folder / "penhost");
  // a 32-bit application loads the 32-bit copy and reaches the driver through it (once its window is up),
  // where this machine's kernel runs 32-bit programs at all
  EXPECT_TRUE(WaitUntil(
      [] { return platform::FindWindowByProp(foundation::kPropPenhostAppWnd, foundation::kSuiteMarker) != 0; },
      kWindowLimitMs));
  const std::string why32 = WhyCannotExecute(WINTAB32_LOADER);
  if (why32.empty()) {
    ChildProcess app32(WINTAB32_LOADER, {(lib32 / "libwintab32.so").string(), "connect"}, m_World.Env(),
                       m_World.Dir() / "app32.out");
    EXPECT_EQ(app32.WaitExit(kWindowLimitMs), 0) << ReadText(m_World.Dir() / "app32.out");
    const std::string app32Out = ReadText(m_World.Dir() / "app32.out");
    EXPECT_NE(app32Out.find("bits 32"), std::string::npos) << app32Out;
    EXPECT_NE(app32Out.find("\nconnected\n"), std::string::npos) << app32Out;
  } else {
    std::printf("skipped: a 32-bit application loading the 32-bit copy: this kernel does not run 32-bit"
                " programs (%s)\n", why32.c_str());
  }
  penhost.Kill(SIGTERM);
  penhost.WaitExit(5000);
}

TEST_F(SetupE2E, AMissingThirtyTwoBitCopyFailsTheInstallation) {
  // the compatibility folder cannot be made: a file stands in its place
  const fs::path windows(tools::ZSys::GetWindowsDir());
  fs::create_directories(windows);
  std::ofstream(windows / "lib32") << "not a folder";

  auto setup = m_World.StartSetup();
  ASSERT_NO_FATAL_FAILURE(StartInstalling(*setup, "pensetup"));
  const XWindowInfo w = m_Window;
  ASSERT_TRUE(WaitLog(0, "Wintab check failed: 64:SysWOW64\\wintab32.dll is not exist")) << m_World.SetupLog();
  // the text is shown in a message box, then the failure page
  std::optional<XWindowInfo> box;
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (const XWindowInfo& other : m_World.X().WindowsOf(setup->pid())) {
          if (other.id != w.id) box = other;
        }
        return box.has_value();
      },
      kWindowLimitMs));
  m_World.X().Raise(*box);
  ASSERT_TRUE(m_World.WaitPainted(*box));
  EXPECT_TRUE(m_World.Shot(*box, "pensetup-wintab-failed"));
  m_World.X().Key(XK_Return, box->x + box->width / 2, box->y + box->height / 2);
  ASSERT_TRUE(WaitLog(0, "drivers done: failure page"));
  ASSERT_TRUE(m_World.WaitPainted(w));
  EXPECT_TRUE(m_World.Shot(w, "pensetup-failure-page"));
  EXPECT_TRUE(fs::exists(windows / "lib/libwintab32.so"));
  m_World.X().Raise(w);
  m_World.ClickIn(w, m_World.SetupControl(setup::kFailExitButton, 0, setup::kPageFail));
  auto code = setup->WaitExit(kWindowLimitMs);
  ASSERT_TRUE(code.has_value());
}

TEST_F(SetupE2E, UninstallRemovesExactlyWhatWasInstalled) {
  const std::set<std::string> before = Snapshot(m_World.Root());
  ASSERT_NO_FATAL_FAILURE(Install());
  const std::set<std::string> installed = Snapshot(m_World.Root());
  ASSERT_GT(installed.size(), before.size());
  UninstallThroughWindow("uninstall");

  const std::set<std::string> after = Snapshot(m_World.Root());
  // everything of the others is still there
  for (const std::string& f : before) EXPECT_TRUE(after.count(f)) << "removed: " << f;
  // what is left of the installation lies in the user's data folders only (the
  // settings, and Penfetch's identifier in the roaming folder, started by the
  // finish button's Penpanel) and in the registry store (the machine's and the
  // user's) and driver-tool record, whose files stay
  const std::string data = fs::relative(m_World.DataFolder(), m_World.Root()).string();
  const std::string roaming =
      fs::relative(tools::Paths().appData / tools::GetBrandName() / "data", m_World.Root()).string();
  const std::string state = fs::relative(tools::Paths().stateDir, m_World.Root()).string();
  const std::string userState = fs::relative(tools::Paths().userStateDir, m_World.Root()).string();
  for (const std::string& f : after) {
    if (before.count(f)) continue;
    EXPECT_TRUE(f.rfind(data, 0) == 0 || f.rfind(roaming, 0) == 0 || f.rfind(state, 0) == 0 ||
                f.rfind(userState, 0) == 0)
        << "left behind: " << f;
  }
  EXPECT_FALSE(fs::exists(m_World.ProgramFolder()));
  // both Wintab copies went, and the amd64 package's removal was recorded
  EXPECT_FALSE(fs::exists(fs::path(tools::ZSys::GetWindowsDir()) / "lib32/libwintab32.so"));
  EXPECT_FALSE(fs::exists(fs::path(tools::ZSys::GetWindowsDir()) / "lib/libwintab32.so"));
  const auto record = setup::ReadDriverToolRecord();
  ASSERT_FALSE(record.empty());
  EXPECT_EQ(record.back().tool, (m_World.ProgramFolder() / "driver/sha1/HID/amd64/DIFxCmd.exe").string());
  // the temporary copy removed itself
  EXPECT_FALSE(fs::exists(tools::Paths().temp / uninstall::kTempCopyName));
}

// The block as the installer writes it, and as `uninstall --help` shows it for a user to type.
TEST_F(SetupE2E, SilentRemovalShowsNothingAndRemovesEverything) {
  Json::Value silentBlock(Json::objectValue);
  silentBlock["bSilent"] = true;
  for (const std::string& block : {tools::JsonToCmdLine(silentBlock), std::string(R"(Json={"bSilent":true}JsonEnd)")}) {
    ASSERT_NO_FATAL_FAILURE(Install());
    ChildProcess silent(m_World.ProgramFolder() / "uninstall", {block}, m_World.Env(), m_World.Dir() / "silent.out");
    bool windowSeen = false;
    std::optional<int> code;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kInstallLimitMs);
    while (!code && std::chrono::steady_clock::now() < end) {
      windowSeen = windowSeen || !m_World.X().WindowsTitled("卸载程序").empty();
      code = silent.WaitExit(50);
    }
    ASSERT_TRUE(code.has_value()) << block;
    // the temporary copy ends when its removal is done
    uninstall::UninstallEntry entry;
    EXPECT_TRUE(WaitUntil([&] { return !uninstall::ReadUninstallEntry(tools::GetProjectName(), entry); }, 15000))
        << block;
    EXPECT_TRUE(WaitUntil([&] { return !fs::exists(m_World.ProgramFolder() / "penhost"); }, 15000)) << block;
    windowSeen = windowSeen || !m_World.X().WindowsTitled("卸载程序").empty();
    EXPECT_FALSE(windowSeen) << block;
    for (const XWindowInfo& w : m_World.X().WindowsTitled("卸载程序")) m_World.X().Key(XK_Escape, w.x + 10, w.y + 10);
  }
}

TEST_F(SetupE2E, SecondSetupRemovesThePreviousInstallationFirstAndKeepsTheSettings) {
  ASSERT_NO_FATAL_FAILURE(Install());
  fs::create_directories(m_World.DataFolder());
  std::ofstream(m_World.DataFolder() / "Setting.json") << R"({"Skin": 1, "EnableFeedback": 0})";
  std::ofstream(m_World.DataFolder() / "vk.js") << R"({"Mine": "kept"})";

  auto setup = m_World.StartSetup();
  // the question about the previous installation, answered with OK
  auto box = m_World.X().WaitWindowOf(setup->pid(), kWindowLimitMs);
  ASSERT_TRUE(box);
  m_World.X().Raise(*box);
  ASSERT_TRUE(m_World.WaitPainted(*box));
  EXPECT_TRUE(m_World.Shot(*box, "pensetup-previous-question"));
  m_World.X().Key(XK_Return, box->x + box->width / 2, box->y + box->height / 2);
  // the previous version's uninstaller runs from its copy, waiting for the user
  ASSERT_TRUE(UninstallWindow());

  // the installation asked for meanwhile waits for the removal to end
  const size_t from = m_World.SetupLog().size();
  ASSERT_NO_FATAL_FAILURE(StartInstalling(*setup, "pensetup-dark", 1));
  auto logNow = [&] { return m_World.SetupLog().substr(from); };
  ASSERT_TRUE(WaitLog(from, "waiting for the previous version's removal")) << logNow();
  EXPECT_EQ(logNow().find("progress "), std::string::npos);
  EXPECT_TRUE(fs::exists(m_World.ProgramFolder() / "penhost"));  // the old files, untouched

  // the previous version's uninstaller, in the dark skin the user chose
  ASSERT_NO_FATAL_FAILURE(RemoveThroughOpenWindow("uninstall-dark"));
  ASSERT_NO_FATAL_FAILURE(WaitInstalled("pensetup-dark", from));
  EXPECT_LT(logNow().find("waiting for the previous version's removal"), logNow().find("progress "));
  // the settings application started before keeps its own settings: not a first start
  ClickFinishAndWaitExit(*setup, false);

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

// A user's own Pensetup where the superuser installed for everyone: the
// installation is the user's to make beside it, not the superuser's to remove.
TEST_F(SetupE2E, AUsersSetupLeavesTheSuperusersInstallationInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "needs to install as root and run Pensetup as another user";
  constexpr uid_t kNobody = 65534;
  ASSERT_NO_FATAL_FAILURE(Install());
  ASSERT_TRUE(m_World.CloseSettingsApp());
  // the user reaches the root and Pensetup, and owns a home and a runtime folder
  for (const fs::path& p : {m_World.Dir(), m_World.Root()}) ASSERT_EQ(chmod(p.c_str(), 0755), 0);
  const fs::path home = m_World.Dir() / "nobody-home";
  const fs::path runtime = m_World.Dir() / "nobody-runtime";
  for (const fs::path& p : {home, runtime}) {
    fs::create_directories(p);
    ASSERT_EQ(chown(p.c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(chmod(runtime.c_str(), 0700), 0);
  ChildProcess setup("/usr/bin/setpriv",
                     {"--reuid=65534", "--regid=65534", "--clear-groups", "/usr/bin/env",
                      "PENSUITE_RUNTIME_DIR=" + runtime.string(), "HOME=" + home.string(),
                      "XDG_DATA_HOME=" + (home / ".local/share").string(),
                      "XDG_CONFIG_HOME=" + (home / ".config").string(),
                      "XDG_STATE_HOME=" + (home / ".local/state").string(),
                      (m_World.Dir() / "setup/pensetup").string()},
                     m_World.Env(), m_World.Dir() / "pensetup-user.out");
  // the licence page, not the question about removing the installation found
  auto window = m_World.X().WaitWindowOf(setup.pid(), kWindowLimitMs, 400);
  EXPECT_TRUE(window) << ReadText(m_World.Dir() / "pensetup-user.out");
  if (window) {
    m_World.X().Raise(*window);
    EXPECT_TRUE(m_World.WaitPainted(*window));
    EXPECT_TRUE(m_World.Shot(*window, "pensetup-user-beside-system"));
  }
  EXPECT_TRUE(setup.Running());
  setup.Kill(SIGTERM);
  setup.WaitExit(kWindowLimitMs);
  EXPECT_TRUE(fs::exists(m_World.ProgramFolder() / "penhost"));
  uninstall::UninstallEntry entry;
  EXPECT_TRUE(uninstall::ReadUninstallEntry(tools::GetProjectName(), entry));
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

// Ended while it unpacks, the installer takes back the files it staged: no
// uninstall entry exists yet that would find them.
TEST_F(SetupE2E, EndedWhileUnpackingTheInstallerLeavesNoStagedFiles) {
  constexpr int kFiles = 400;
  constexpr size_t kFileSize = 64 * 1024;
  std::mt19937 random(7);
  std::vector<std::pair<std::string, std::string>> payload;
  for (int i = 0; i < kFiles; ++i) {
    std::string bytes(kFileSize, '\0');
    for (char& c : bytes) c = static_cast<char>(random());  // nothing to compress: the unpacking takes a while
    payload.emplace_back("data/file" + std::to_string(i), std::move(bytes));
  }
  m_World.UsePayload(payload);
  auto setup = m_World.StartSetup();
  const fs::path folder = m_World.ProgramFolder();
  ASSERT_NO_FATAL_FAILURE(StartInstalling(*setup, "pensetup-ended"));
  const auto staged = [&] { return !SetupWorld::FilesBelow(folder).empty(); };
  ASSERT_TRUE(WaitUntil(staged, kInstallLimitMs)) << m_World.SetupLog();
  EXPECT_EQ(m_World.SetupLog().find("payload copied"), std::string::npos);
  setup->Kill(SIGTERM);
  const auto code = setup->WaitExit(kWindowLimitMs);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 128 + SIGTERM);  // it still ends as asked
  EXPECT_EQ(SetupWorld::FilesBelow(folder), std::set<std::string>{});
  uninstall::UninstallEntry entry;
  EXPECT_FALSE(uninstall::ReadUninstallEntry(tools::GetProjectName(), entry));
  EXPECT_NE(m_World.SetupLog().find("unpacking stopped: the program was asked to end"), std::string::npos)
      << m_World.SetupLog();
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
