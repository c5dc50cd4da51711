// The real penpanel on a private X server with the real penhost it starts and
// tablet-sim as the tablet: one instance with its hand-over, the pages and the
// tray icon following the tablet, hiding and closing, a killed instance taken
// over, and hostile mail and copied data.

#include <gtest/gtest.h>
#include <signal.h>

#include <X11/keysym.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <chrono>
#include <fstream>
#include <regex>
#include <thread>
#include <string>
#include <vector>

#include "foundation/identity.h"
#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "platform/system/process.h"
#include "platform/window/endpoint.h"
#include "tests/e2e/mail_peer_process.h"
#include "tests/e2e/penpanel_world.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::WaitUntil;

// Penhost's arguments as the kernel has them.
std::vector<std::string> CommandLineOf(uint32_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::string all(std::istreambuf_iterator<char>(in), {});
  std::vector<std::string> args;
  for (size_t at = 0; at < all.size();) {
    const size_t end = all.find('\0', at);
    args.push_back(all.substr(at, end - at));
    at = end == std::string::npos ? all.size() : end + 1;
  }
  return args;
}

// One mail into Penpanel's slot, once its reader emptied it.
bool MailToPanel(const std::string& text, int32_t code = 666) {
  foundation::ZLocalMail mail(1u << 20);
  return WaitUntil([&] { return mail.SendMail(kPenpanelMail, text, code) == "Success"; }, kPanelLimitMs);
}

class PenpanelAppTest : public PenpanelWorld {};

// Started once: Penhost with its one Json= argument, the window in the tray; a
// second start hands over (the window shows), a third hides it again; the
// tablet switches the page and the tray icon, and back; the close button hides,
// the removal tool's close ends Penpanel and, with command 21, Penhost.
TEST_F(PenpanelAppTest, OneInstanceFollowsTheTabletAndEndsWithPenhost) {
  MarkNotFirstStart();
  auto panel = StartPenpanel();
  ASSERT_TRUE(WaitUntil([&] { return PenhostPids().size() == 1; }, kPanelLimitMs)) << PanelLog();
  const std::vector<std::string> args = CommandLineOf(PenhostPids()[0]);
  ASSERT_EQ(args.size(), 2u);
  EXPECT_EQ(args[1].rfind("Json=", 0), 0u) << args[1];
  EXPECT_NE(args[1].find("JsonEnd"), std::string::npos) << args[1];
  EXPECT_NE(args[1].find(R"(\@Brand\@)"), std::string::npos) << args[1];
  ASSERT_TRUE(WaitPanelLog("tray icon offline.ico")) << PanelLog();
  ASSERT_TRUE(WaitMainWindow(panel->pid(), false)) << "an ordinary start ends in the tray";
  // Data and log share one brand folder, whatever the case of its name.
  std::vector<std::string> brandFolders;
  for (const auto& e : fs::directory_iterator(m_Home)) {
    std::string name = e.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == foundation::kBuiltInBrandName) brandFolders.push_back(e.path().filename().string());
  }
  EXPECT_EQ(brandFolders, std::vector<std::string>{foundation::kBuiltInBrandName});
  // One log for the run, named by the program and its local start time; its
  // lines stamped and ended by CR LF.
  std::vector<std::string> logNames;
  for (const auto& e : fs::directory_iterator(m_Home / foundation::kBuiltInBrandName / "Log"))
    logNames.push_back(e.path().filename().string());
  ASSERT_EQ(logNames.size(), 1u);
  EXPECT_TRUE(std::regex_match(logNames[0], std::regex(R"(penpanel\d{4}(-\d\d){5}\.txt)"))) << logNames[0];
  const std::string log = PanelLog();
  EXPECT_TRUE(log.ends_with("\r\n"));
  for (size_t at = 0, end = 0; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2) {
    const std::string line = log.substr(at, end - at);
    if (line.find('\n') == std::string::npos)  // not a piece of a text of several lines
      EXPECT_TRUE(std::regex_match(line, std::regex(R"(\d{4}(-\d\d){5}:.*)"))) << line;
  }

  auto second = StartPenpanel("second.out");
  EXPECT_EQ(second->WaitExit(kPanelLimitMs), 0) << Output("second.out");
  ASSERT_TRUE(WaitMainWindow(panel->pid(), true)) << PanelLog();
  EXPECT_EQ(CountOf(PanelLog(), "hand-over from a second start"), 1) << PanelLog();
  const XWindowInfo shown = *MainWindowOf(panel->pid());
  EXPECT_EQ(shown.width, 1000);
  EXPECT_EQ(shown.height, 670);
  EXPECT_TRUE(ShootMainWindow(panel->pid(), "penpanel_light_disconnected.png"));

  ASSERT_TRUE(m_Sim->Command(std::string("plug t1 ") + kPanelModel));
  ASSERT_TRUE(WaitPanelLog("main window page 1")) << PanelLog();
  ASSERT_TRUE(WaitPanelLog("tray icon App.ico")) << PanelLog();
  if (const std::optional<XWindowInfo> tray = TrayHostWindow())
    EXPECT_TRUE(m_X->Screenshot(*tray, ScreensDir() / "penpanel_tray_connected.png"));
  // The page's paint follows the switch.
  EXPECT_TRUE(ShootMainWindow(panel->pid(), "penpanel_light_device.png", "penpanel_light_disconnected.png"));
  ASSERT_TRUE(m_Sim->Command("unplug t1"));
  ASSERT_TRUE(WaitPanelLog("main window page 0")) << PanelLog();
  ASSERT_TRUE(WaitPanelLog("tray icon offline.ico", 2)) << PanelLog();

  auto third = StartPenpanel("third.out");
  EXPECT_EQ(third->WaitExit(kPanelLimitMs), 0);
  ASSERT_TRUE(WaitMainWindow(panel->pid(), false)) << "the hand-over toggles";
  ASSERT_TRUE(MailToPanel(R"({"cmd":760000})"));
  ASSERT_TRUE(WaitMainWindow(panel->pid(), true));

  // The title bar's close button (the last 40 px of the 28 px bar) only hides.
  const XWindowInfo w = *MainWindowOf(panel->pid());
  m_X->Click(w.x + w.width - 5 - 1 - 20, w.y + 5 + 1 + 14);
  ASSERT_TRUE(WaitMainWindow(panel->pid(), false));
  EXPECT_TRUE(panel->Running());

  // The tray icon's menu item "退出" ends Penpanel, and Penhost with command 21.
  const uint32_t penhost = PenhostPids()[0];
  const std::optional<XWindowInfo> tray = TrayHostWindow();
  EXPECT_TRUE(tray || !m_TrayHost) << "the tray host runs, its window is found";
  if (tray) {
    // A menu that shows before it takes input misses the click: try again until one was taken.
    const auto menuOf = [&]() -> std::optional<XWindowInfo> {
      for (const XWindowInfo& w : m_X->WindowsOf(panel->pid()))
        if (w.width < kMainWindowMinWidth && w.height > 10) return w;
      return std::nullopt;
    };
    ASSERT_TRUE(WaitUntil(
        [&] {
          if (!menuOf()) ClickButton(tray->x + tray->width / 2, tray->y + tray->height / 2, 3);
          std::optional<XWindowInfo> menu;
          if (!WaitUntil([&] { return (menu = menuOf()).has_value() && IsPainted(*menu); }, 5000)) return false;
          ClickButton(menu->x + menu->width / 2, menu->y + menu->height / 2, 1);
          return WaitUntil([&] { return !panel->Running(); }, 5000);
        },
        kPanelLimitMs * 3));
  } else {
    ASSERT_TRUE(MailToPanel(R"({"cmd":760001})"));  // the removal tool's close, the same road
  }
  EXPECT_EQ(panel->WaitExit(kPanelLimitMs), 0) << Output() << PanelLog();
  ASSERT_TRUE(WaitUntil([&] { return !platform::IsProcessAlive(penhost); }, kPanelLimitMs));
  const std::string driverLog = m_Programs.DriverLog();
  EXPECT_NE(driverLog.find(R"("cmd" : 21)"), std::string::npos) << driverLog;
}

// The hot keys registered at the start: Ctrl+Alt+T shows and hides the main window,
// Ctrl+Alt+Shift+P opens the live pen data, which Penhost then sends as copied data.
TEST_F(PenpanelAppTest, HotKeysToggleTheWindowAndLivePenDataReachesTheBus) {
  MarkNotFirstStart();
  auto panel = StartPenpanel();
  ASSERT_TRUE(WaitPanelLog("tray icon offline.ico")) << PanelLog();
  ASSERT_TRUE(WaitMainWindow(panel->pid(), false));
  Chord({XK_Control_L, XK_Alt_L, XK_t});
  ASSERT_TRUE(WaitMainWindow(panel->pid(), true)) << PanelLog();
  Chord({XK_Control_L, XK_Alt_L, XK_t});
  ASSERT_TRUE(WaitMainWindow(panel->pid(), false)) << PanelLog();

  ASSERT_TRUE(m_Sim->Command(std::string("plug t1 ") + kPanelModel));
  ASSERT_TRUE(WaitPanelLog("tray icon App.ico")) << PanelLog();
  Chord({XK_Control_L, XK_Alt_L, XK_Shift_L, XK_p});
  // Penhost sends live data once it handled the request: hover until a sample arrives.
  ASSERT_TRUE(WaitUntil(
      [&] {
        m_Sim->Command("pen t1 x=1234 y=2345 p=456");
        return CountOf(PanelLog(), "live pen data: X 1234  Y 2345  P 456") > 0;
      },
      kPanelLimitMs))
      << PanelLog() << m_Programs.DriverLog();
  ASSERT_TRUE(MailToPanel(R"({"cmd":760001})"));
  EXPECT_EQ(panel->WaitExit(kPanelLimitMs), 0) << Output();
}

// The dark skin, disconnected and with the tablet.
TEST_F(PenpanelAppTest, DarkSkinShowsBothPages) {
  MarkNotFirstStart(1);
  auto panel = StartPenpanel();
  ASSERT_TRUE(WaitPanelLog("tray icon offline.ico")) << PanelLog();
  ASSERT_TRUE(MailToPanel(R"({"cmd":760000})"));
  ASSERT_TRUE(WaitMainWindow(panel->pid(), true)) << PanelLog();
  EXPECT_TRUE(ShootMainWindow(panel->pid(), "penpanel_dark_disconnected.png"));
  ASSERT_TRUE(m_Sim->Command(std::string("plug t1 ") + kPanelModel));
  ASSERT_TRUE(WaitPanelLog("main window page 1")) << PanelLog();
  EXPECT_TRUE(ShootMainWindow(panel->pid(), "penpanel_dark_device.png", "penpanel_dark_disconnected.png"));
  ASSERT_TRUE(MailToPanel(R"({"cmd":760001})"));
  EXPECT_EQ(panel->WaitExit(kPanelLimitMs), 0) << Output();
}

// A Penpanel killed outright leaves its lock to the next start, which takes over.
TEST_F(PenpanelAppTest, KilledInstanceIsTakenOverByTheNextStart) {
  MarkNotFirstStart();
  auto first = StartPenpanel();
  ASSERT_TRUE(WaitPanelLog("tray icon offline.ico")) << PanelLog();
  first->Kill(SIGKILL);
  ASSERT_EQ(first->WaitExit(kPanelLimitMs), 128 + SIGKILL);

  auto next = StartPenpanel("next.out");
  ASSERT_TRUE(WaitPanelLog("tray icon offline.ico", 2)) << PanelLog();
  EXPECT_TRUE(next->Running());
  // Penhost follows the new instance: one runs, started by it.
  ASSERT_TRUE(m_Sim->Command(std::string("plug t1 ") + kPanelModel));
  ASSERT_TRUE(WaitPanelLog("tray icon App.ico")) << PanelLog();
  ASSERT_TRUE(WaitUntil([&] { return PenhostPids().size() == 1; }, kPanelLimitMs));
  ASSERT_TRUE(MailToPanel(R"({"cmd":760001})"));
  EXPECT_EQ(next->WaitExit(kPanelLimitMs), 0) << Output("next.out") << PanelLog();
}

// The first start shows the feature guide over the window and remembers it.
TEST_F(PenpanelAppTest, FirstStartShowsTheGuideOnce) {
  auto panel = StartPenpanel();
  ASSERT_TRUE(WaitMainWindow(panel->pid(), true)) << PanelLog();
  ASSERT_TRUE(WaitPanelLog("tray icon offline.ico")) << PanelLog();
  EXPECT_TRUE(WaitMainWindow(panel->pid(), true, 1000));
  // Saved right after the window showed.
  std::string settings;
  EXPECT_TRUE(WaitUntil(
      [&] {
        std::ifstream in(m_Home / "NORVI" / "data" / "Setting.json");
        settings.assign(std::istreambuf_iterator<char>(in), {});
        Json::Value v;
        return foundation::json::Parse(settings, v) && v.isMember("IsFirstInstall") && !v["IsFirstInstall"].asBool();
      },
      kPanelLimitMs))
      << settings;
  ASSERT_TRUE(MailToPanel(R"({"cmd":760001})"));
  EXPECT_EQ(panel->WaitExit(kPanelLimitMs), 0) << Output();
}

// A desktop whose locale names no language (C.UTF-8): Penpanel and the Penhost it
// starts take the language the texts are written in, so the device's name is
// the Chinese one like every screen, and Penhost's key actions get "CN".
TEST_F(PenpanelAppTest, ALocaleWithoutALanguageGivesOneLanguageToEveryProgram) {
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
    const char* old = std::getenv(name);
    saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    unsetenv(name);
  }
  setenv("LANG", "C.UTF-8", 1);
  MarkNotFirstStart();
  auto panel = StartPenpanel();
  for (const auto& [name, value] : saved) {
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }
  ASSERT_TRUE(WaitPanelLog("tray icon offline.ico")) << PanelLog();
  ASSERT_TRUE(m_Sim->Command(std::string("plug t1 ") + kPanelModel));
  ASSERT_TRUE(WaitPanelLog("main window page 1")) << PanelLog();
  ASSERT_TRUE(WaitUntil([&] { return m_Programs.DriverLog().find("\"LangName\"") != std::string::npos; },
                        kPanelLimitMs))
      << m_Programs.DriverLog();
  const std::string driverLog = m_Programs.DriverLog();
  EXPECT_NE(driverLog.find("\"LangName\" : \"CN\""), std::string::npos) << driverLog;
  EXPECT_EQ(driverLog.find("\"LangName\" : \"English\""), std::string::npos) << driverLog;
  ASSERT_TRUE(MailToPanel(R"({"cmd":760000})"));
  ASSERT_TRUE(WaitMainWindow(panel->pid(), true)) << PanelLog();
  EXPECT_TRUE(ShootMainWindow(panel->pid(), "penpanel_locale_without_language.png"));
  ASSERT_TRUE(MailToPanel(R"({"cmd":760001})"));
  EXPECT_EQ(panel->WaitExit(kPanelLimitMs), 0) << Output();
}

// Mail that is not JSON, of the wrong code or with wrongly typed members, a
// download result nobody asked for, and copied data from a process that is not
// its Penhost: each is dropped (logged where it matters) and Penpanel carries on.
TEST_F(PenpanelAppTest, BadMailAndStrangersCopiedDataAreDropped) {
  MarkNotFirstStart();
  MailPeerProcess server("NORVI_ServerMail", m_Dir.path() / "server.out");
  ASSERT_TRUE(server.Started());
  auto panel = StartPenpanel();
  ASSERT_TRUE(WaitPanelLog("tray icon offline.ico")) << PanelLog();
  ASSERT_TRUE(WaitUntil([] { return foundation::ZLocalMail::IsMailExist(kPenpanelMail); }, kPanelLimitMs));

  const fs::path package = m_Dir.path() / "setup.run";
  std::ofstream(package) << "#!/bin/sh\ntouch " << (m_Dir.path() / "started").string() << "\n";
  fs::permissions(package, fs::perms::owner_all);
  const std::string bad[] = {
      "not json at all",
      R"({"cmd":"760000"})",
      R"({"cmd":762002,"data":"done"})",
      R"({"cmd":762002,"data":{"statu":"1","FileSavePath":")" + package.string() + R"("}})",
      R"({"cmd":762002,"data":{"statu":1,"url":"http://127.0.0.1/x","FileSavePath":")" + package.string() + R"("}})",
      R"({"cmd":762001,"data":{"x":1}})",
      R"([760001])",
  };
  for (const std::string& text : bad) ASSERT_TRUE(MailToPanel(text)) << text;
  ASSERT_TRUE(MailToPanel(R"({"cmd":760001})", 667));
  ASSERT_TRUE(WaitPanelLog("download result for an address not asked for: http://127.0.0.1/x")) << PanelLog();
  EXPECT_FALSE(fs::exists(m_Dir.path() / "started"));
  // The log is UTF-8, Chinese text included.
  ASSERT_TRUE(MailToPanel(R"({"cmd":762002,"data":{"statu":1,"url":"http://127.0.0.1/安装包"}})"));
  EXPECT_TRUE(WaitPanelLog("download result for an address not asked for: http://127.0.0.1/安装包")) << PanelLog();

  // Penfetch's hello is answered with the data folder, once.
  ASSERT_TRUE(MailToPanel(R"({"cmd":762000})"));
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::ifstream in(m_Dir.path() / "server.out");
        const std::string text(std::istreambuf_iterator<char>(in), {});
        return text.find("761320") != std::string::npos;
      },
      kPanelLimitMs));
  {
    std::ifstream in(m_Dir.path() / "server.out");
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(CountOf(text, "761320"), 1) << text;
    EXPECT_NE(text.find((m_Home / "NORVI" / "data").string()), std::string::npos) << text;
  }

  const platform::WindowHandle main = platform::FindWindow(std::string("MainWindow"), std::nullopt);
  ASSERT_NE(main, 0u);
  const std::string removal = R"({"cmd":281,"param":{"UUID":"x"}})";
  std::vector<uint8_t> bytes(removal.begin(), removal.end());
  bytes.push_back(0);
  // A peer that repeats itself is logged once per interval, not once per message.
  const auto sendStart = std::chrono::steady_clock::now();
  for (int i = 0; i < 500; ++i)
    ASSERT_TRUE(platform::SendCopyData(main, foundation::kSuiteMarker, foundation::kCopyKindToCfgWnd, bytes, 5000));
  const std::string refused = "copied data refused: from process " + std::to_string(platform::CurrentPid());
  ASSERT_TRUE(WaitPanelLog(refused)) << PanelLog();
  const auto intervals = (std::chrono::steady_clock::now() - sendStart) / std::chrono::seconds(10);
  EXPECT_LE(CountOf(PanelLog(), refused), 1 + intervals) << PanelLog();

  EXPECT_TRUE(panel->Running());
  EXPECT_TRUE(WaitMainWindow(panel->pid(), false, 100));
  ASSERT_TRUE(MailToPanel(R"({"cmd":760000})"));
  ASSERT_TRUE(WaitMainWindow(panel->pid(), true)) << PanelLog();
  ASSERT_TRUE(MailToPanel(R"({"cmd":760001})"));
  EXPECT_EQ(panel->WaitExit(kPanelLimitMs), 0) << Output();
}

}  // namespace
}  // namespace e2e
