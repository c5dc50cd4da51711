// The real penpanel and the penhost it starts on the real desktop backends
// with a tablet mocked by umockdev (the test and its children run under
// umockdev's preload): once the tablet connects, Penpanel asks Penhost for
// the virtual pen (command 42) and its close button shows the answer. On a
// machine without a usable uinput the pen cannot be created, so the button
// takes its fault look. Both skins are saved to screens/.

#include <gtest/gtest.h>
#include <unistd.h>
#include <umockdev.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/identity.h"
#include "foundation/sys_helpers.h"
#include "platform/core/system_root.h"
#include "platform/system/process.h"
#include "platform/system/process_list.h"
#include "tests/e2e/program_folder.h"
#include "tests/e2e/x_session.h"
#include "tests/support/child_process.h"
#include "tests/support/stand_in.h"
#include "tests/support/temp_dir.h"
#include "tests/umockdev/mock_tablet.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;
using testing_support::WaitUntil;

constexpr int kLimitMs = 30000;
// The settings button (the gear of the device list's top bar), in the main window.
constexpr int kSettingButtonX = 958;
constexpr int kSettingButtonY = 56;
// Inside the close button at the top right, and inside the logo of the device list's top bar.
constexpr int kCloseButtonFromRight = 14;
constexpr int kCloseButtonY = 12;
constexpr int kLogoX = 56;
constexpr int kLogoY = 56;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class PenpanelUdev : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!umockdev_in_mock_environment()) GTEST_SKIP() << "not under umockdev's preload";
    m_X = std::make_unique<XSession>(m_Dir.path() / "xvfb.log");
    ASSERT_TRUE(m_X->Ready());
    const std::pair<std::string, std::optional<std::string>> env[] = {
        {"PENSUITE_SIM_DIR", std::nullopt},
        {platform::kSystemRootVariable, m_Root.string()},
        {"HOME", m_Home.string()},
        {"XDG_DATA_HOME", (m_Home / ".local/share").string()},
        {"XDG_CONFIG_HOME", (m_Home / ".config").string()},
        {"XDG_STATE_HOME", (m_Home / ".local/state").string()},
        {"DISPLAY", m_X->Name()},
        {"QT_QPA_PLATFORM", "xcb"},
        {"DBUS_SESSION_BUS_ADDRESS", std::nullopt}};
    for (const auto& [name, value] : env) m_Env.push_back(std::make_unique<testing_support::ScopedEnv>(name, value));
    // The Wintab copies of the reference's version, uinput writable (a stand-in: no pen can be created on
    // it) and the rule in place: no repair is started.
    const fs::path windows = platform::WindowsDir(m_Root, platform::IsRunAsAdmin(), m_Home);
    for (const fs::path& copy : {m_Programs.path() / "x64", windows / "lib", windows / "lib32"}) {
      fs::create_directories(copy);
      std::ofstream(copy / foundation::kWintabLibName, std::ios::binary)
          << "\x7f" "ELF" << foundation::kFileVersionMarker << "2.1.0.5" << '\0' << "library";
    }
    fs::create_directories(m_Root / "dev");
    std::ofstream(m_Root / "dev/uinput") << "";
    fs::create_directories(m_Root / "usr/lib/udev/rules.d");
    std::ofstream(m_Root / "usr/lib/udev/rules.d" / foundation::kUdevRuleName) << "rule";
    const fs::path data = m_Home / ".local/share" / foundation::kBuiltInBrandName / "data";
    fs::create_directories(data);
    // The pointer-injection switch revealed and on: the settings page shows it where injection is supported.
    std::ofstream(data / "Setting.json") << R"({"IsFirstInstall": false, "IsVisible_OptName_EnableInject": true, )"
                                         << R"("EnableInject": true, "Skin": )" << GetParam() << "}";
    if (::access("/usr/bin/trayer", X_OK) == 0)
      m_TrayHost = std::make_unique<ChildProcess>(
          "/usr/bin/trayer",
          std::vector<std::string>{"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "28",
                                   "--transparent", "false", "--SetDockType", "false"},
          std::vector<std::string>{}, m_Dir.path() / "trayer.log");
  }
  void TearDown() override {
    m_Panel.reset();
    std::error_code ec;
    for (const platform::ProcessEntry& p : platform::ListProcesses()) {
      const std::string image = platform::GetProcessImagePath(p.pid);
      if (!image.empty() && fs::equivalent(image, m_Programs.Program("penhost"), ec)) platform::KillProcess(p.pid);
    }
    m_TrayHost.reset();
    m_Env.clear();
  }

  std::string PanelLog() const {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(m_Home / ".local/share" / foundation::kBuiltInBrandName / "Log", ec))
      files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::string text;
    for (const fs::path& f : files) text += ReadText(f);
    return text;
  }

  testing_support::MockTablet m_Tablet;
  testing_support::ScopedRuntimeDir m_Runtime;
  testing_support::TempDir m_Dir;
  const fs::path m_Home = m_Dir.path() / "home";
  const fs::path m_Root = m_Dir.path() / "root";
  ProgramFolder m_Programs{{"penpanel", "penhost"}};
  std::unique_ptr<XSession> m_X;
  std::vector<std::unique_ptr<testing_support::ScopedEnv>> m_Env;
  std::unique_ptr<ChildProcess> m_TrayHost;
  std::unique_ptr<ChildProcess> m_Panel;
};

TEST_P(PenpanelUdev, TheCloseButtonShowsWhetherTheVirtualPenExists) {
  m_Tablet.Plug(false);
  ASSERT_TRUE(m_Tablet.EmulateUsbStrings());
  ASSERT_TRUE(m_Tablet.EmulateFeatureReports());
  m_Panel = std::make_unique<ChildProcess>(m_Programs.Program("penpanel"), std::vector<std::string>{},
                                           std::vector<std::string>{}, m_Dir.path() / "penpanel.out");
  ASSERT_TRUE(WaitUntil([&] { return PanelLog().find("tray icon App.ico") != std::string::npos; }, kLimitMs))
      << PanelLog() << m_Programs.DriverLog();
  ChildProcess second(m_Programs.Program("penpanel"), {}, {}, m_Dir.path() / "second.out");
  EXPECT_EQ(second.WaitExit(kLimitMs), 0);
  std::optional<XWindowInfo> w;
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (const XWindowInfo& c : m_X->WindowsOf(m_Panel->pid()))
          if (c.width >= 900) w = c;
        return w.has_value();
      },
      kLimitMs));
  // Command 42's answer (no virtual pen on a stand-in node) turns the close button red.
  const fs::path png = ScreensDir() / ("penpanel_real_desktop_tablet_skin" + std::to_string(GetParam()) + ".png");
  EXPECT_TRUE(WaitUntil(
      [&] {
        if (!m_X->Screenshot(*w, png)) return false;
        const QImage image(QString::fromStdString(png.string()));
        if (image.isNull()) return false;
        const QColor close = image.pixelColor(image.width() - kCloseButtonFromRight, kCloseButtonY);
        return close.red() > 180 && close.green() < 120 && close.blue() < 120;
      },
      kLimitMs));
  const std::string log = PanelLog();
  for (const char* bad : {"not running", "Not Running", "not available", "not exist", "driver environment"})
    EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;

  // The gear at the top right opens the settings page: with uinput writable pointer injection is
  // supported, so its switch shows, on, and the driver is told so (command 30).
  m_X->Click(w->x + kSettingButtonX, w->y + kSettingButtonY);
  EXPECT_TRUE(WaitUntil([&] { return m_Programs.DriverLog().find("\"cmd\" : 30") != std::string::npos; }, kLimitMs))
      << m_Programs.DriverLog();
  const fs::path settings = ScreensDir() / ("penpanel_real_desktop_settings_skin" + std::to_string(GetParam()) + ".png");
  const QImage list(QString::fromStdString(png.string()));
  // Saved once the page has slid in over the device list (its back arrow where the logo was).
  EXPECT_TRUE(WaitUntil(
      [&] {
        if (!m_X->Screenshot(*w, settings)) return false;
        const QImage image(QString::fromStdString(settings.string()));
        return !image.isNull() && image.pixelColor(kLogoX, kLogoY) != list.pixelColor(kLogoX, kLogoY);
      },
      kLimitMs));
}

INSTANTIATE_TEST_SUITE_P(Skins, PenpanelUdev, ::testing::Values(0, 1));

}  // namespace
}  // namespace e2e
