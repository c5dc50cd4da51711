// The application's composition made twice in one process: each one starts
// from nothing the one before it left, and nothing of it is reachable once
// it is gone.

#include "penpanel/app/app_services.h"

#include "foundation/identity.h"
#include "penpanel/app/startup.h"
#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/app_lists.h"
#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/display_info.h"
#include "penpanel/base/language.h"
#include "penpanel/base/sys_services.h"
#include "penpanel/widgets/skin_lookup.h"
#include "tests/support/child_process.h"
#include "penpanel/widgets/tests/fake_desktop.h"
#include "platform/core/environment.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_dir.h"

namespace penpanel {
namespace {

// Other names are ignored, so the count of 1 expected below comes from the posted probe alone.
class Counter : public ICmdMsgHandler {
 public:
  void OnCmdMsg(QString name, const CmdMsgParam&) override {
    if (name == QLatin1String("Probe")) ++count;
  }
  int count = 0;
};

QString Q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

PanelBackends Backends() { return CreatePanelBackends(platform::FromEnvironment()); }

// The text of every file in `folder`.
std::string ReadAll(const std::filesystem::path& folder) {
  // A folder that cannot be opened gives the end iterator through `ec`, so the result is an empty
  // text instead of an exception.
  std::string text;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    std::ifstream in(e.path(), std::ios::binary);
    text.append(std::istreambuf_iterator<char>(in), {});
  }
  return text;
}

class AppComposition : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Qt reads this when the QApplication is made, so it has to be set before that; it lets the
    // tests run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A "threadsafe" death test starts the test program again and runs the one test up to the
    // dying statement, instead of carrying on in a forked copy of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Static, because QApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "penpanel_app_composition_test";
    static char* argv[] = {name, nullptr};
    s_App = new QApplication(argc, argv);
  }
  static void TearDownTestSuite() {
    delete s_App;
    s_App = nullptr;
  }
  // Qt allows one QApplication at a time, so the suite shares it while the AppServices objects
  // come and go beneath it.
  static QApplication* s_App;

  testing_support::ScopedRuntimeDir m_Runtime;
  testing::FakeDesktop m_Desktop;
};
QApplication* AppComposition::s_App = nullptr;

TEST_F(AppComposition, EachApplicationStartsFromNothingTheOneBeforeLeft) {
  // The second round does the proving: the first leaves "English", 0xFF112233 and "OTHER" behind,
  // and the second must again find an empty language, 0 and the built-in brand.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Each application has its own user data home.
    testing_support::TempDir home;
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home.path().string()));
    testing_support::TempDir programs;
    std::ofstream(programs.path() / "TestCfg.js") << R"({"ShowSaveEKeyCfgBtn": true})";

    // Without loading, the getters below show the bare initial values.
    AppServices app({.desktop = m_Desktop, .backends = Backends(), .load = false});
    EXPECT_EQ(GetLanguage(), QString());
    // With no language table a text translates to itself.
    EXPECT_EQ(Translate(QStringLiteral("英语")), QStringLiteral("英语"));
    EXPECT_EQ(GetColor("Text"), 0u);
    EXPECT_EQ(Colors().Text, 0u);
    EXPECT_EQ(GetBrandName(), QLatin1String(foundation::kBuiltInBrandName));
    EXPECT_EQ(GetAppSkin(), 0);
    EXPECT_FALSE(IsShowSaveEKeyCfgBtn());
    // The folder with TestCfg.js becomes the application's only through SetAppDirPath further
    // down, so this check has to come before it.
    EXPECT_NE(GetAppDir(), Q(programs.path()));
    // The data folder is the one of this application's data home.
    EXPECT_EQ(GetDataDir(), Q(home.path()) + QChar('/') + QLatin1String(foundation::kBuiltInBrandName) +
                                QStringLiteral("/data"));

    // What this application changes stays with it.
    SetLanguage(QStringLiteral("English"));
    SetLangTable(Json::Value(Json::objectValue));
    Json::Value colors(Json::objectValue);
    // The colour goes in as hexadecimal text and comes back from Colors() as the number
    // 0xFF112233.
    colors["Text"] = "0xFF112233";
    SetColorTable(colors);
    EXPECT_EQ(Colors().Text, 0xFF112233u);
    Json::Value cfg(Json::objectValue);
    cfg["BrandName"] = "OTHER";
    LoadAppCfg(cfg);
    EXPECT_EQ(GetBrandName(), QStringLiteral("OTHER"));
    // The folder must be set before LoadTestCfg, which takes TestCfg.js from it; the flag, false
    // until now, then turns true.
    SetAppDirPath(Q(programs.path()));
    LoadTestCfg();
    EXPECT_TRUE(IsShowSaveEKeyCfgBtn());

    // A handler of this application hears its bus.
    Counter counter;
    // The handler is declared after the application and so is destroyed before it, while the bus
    // it belongs to still exists.
    app.StartCmdBus();
    PostCmdMsg(QStringLiteral("Probe"), CmdMsgParam{});
    // Posting only queues the message; the handler runs when the event loop does.
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.count, 1);
  }
}

TEST_F(AppComposition, NothingOfAnApplicationIsReachedAfterItEnds) {
  {
    AppServices app({.desktop = m_Desktop, .backends = Backends(), .load = false});
    SetLanguage(QStringLiteral("English"));
  }
  // This lookup answers null once the application is gone, whereas the getters below end the
  // process.
  EXPECT_EQ(FindCmdMsgRegistry(), nullptr);
  // Each dying call runs in a child process, so this test goes on to the next; the text is matched
  // against what the child wrote to stderr.
  EXPECT_DEATH(GetLanguage(), "the language table is used before the application installed it");
  EXPECT_DEATH(GetColor("Text"), "the colour table");
  EXPECT_DEATH(GetBrandName(), "the application configuration");
  EXPECT_DEATH(GetDataDir(), "the application's folders");
  EXPECT_DEATH(GetAppSkin(), "the start-up's state");
  EXPECT_DEATH(IsKeyGroupIndexReceived(), "the key-group index flag");
}

// Made from a program folder, the application opens its log and loads
// itself: the user's skin and language, the colours and the brand of the
// packs; without Res.rs the loading fails, logged, and nothing is loaded.
TEST_F(AppComposition, AnApplicationLoadsItselfFromItsProgramFolder) {
  testing_support::TempDir home;
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home.path().string()));
  const std::filesystem::path data = home.path() / foundation::kBuiltInBrandName / "data";
  std::filesystem::create_directories(data);
  // Skin 1 and "English" differ from the unloaded values 0 and "", so finding them later shows
  // that this file was read. It must exist before the application is made.
  std::ofstream(data / "Setting.json") << R"({"IsFirstInstall": false, "Skin": 1, "Language": "English"})";
  testing_support::TempDir programs;
  for (const char* pack : {"Res.rs", "data.rs"})
    std::filesystem::copy_file(testing_support::BinPath(pack), programs.path() / pack);
  std::ofstream(programs.path() / "LogConfig.txt") << "on\n";  // logging switched on
  testing_support::TempDir logs;
  {
    AppServices app({.desktop = m_Desktop, .backends = Backends(),
                     .programFolder = Q(programs.path()), .logFolder = Q(logs.path())});
    EXPECT_TRUE(app.Loaded());
    EXPECT_EQ(GetAppDirPath(), Q(programs.path()));
    EXPECT_EQ(GetAppSkin(), 1);
    EXPECT_EQ(GetLanguage(), QStringLiteral("English"));
    EXPECT_EQ(Translate(QStringLiteral("英语")), QStringLiteral("English"));
    EXPECT_NE(GetColor("Text"), 0u);
    EXPECT_FALSE(GetSkinJson(QLatin1String(kAppCfgEntry)).isNull());
    // The log folder starts empty and is separate from the program folder, so a file in it can
    // only be the log.
    EXPECT_FALSE(std::filesystem::is_empty(logs.path())) << "no log file was opened";
  }

  // This folder has the log switch but no packs. The data home still holds skin 1 and "English",
  // so the 0 and the empty language below show that a failed load leaves the user's settings
  // unapplied too.
  testing_support::TempDir empty;
  std::ofstream(empty.path() / "LogConfig.txt") << "on\n";
  testing_support::TempDir failLogs;
  {
    AppServices app({.desktop = m_Desktop, .backends = Backends(),
                     .programFolder = Q(empty.path()), .logFolder = Q(failLogs.path())});
    EXPECT_FALSE(app.Loaded());
    EXPECT_EQ(GetLanguage(), QString());
    EXPECT_EQ(GetAppSkin(), 0);
  }
  EXPECT_NE(ReadAll(failLogs.path()).find("资源初始化失败 找不到Res.rs"), std::string::npos);
}

// The base functions use the backends the application was handed, not the
// process environment's, and each application its own.
TEST_F(AppComposition, TheBaseFunctionsUseTheBackendsTheApplicationIsHanded) {
  // If the variable were set, the process environment would name a simulated desktop by itself,
  // and the displays below would not prove where they came from.
  ASSERT_TRUE(qEnvironmentVariableIsEmpty("PENSUITE_SIM_DIR"));
  // Two widths tell the applications apart: a second one still using the first one's backends
  // would report 1920 where 2560 is expected.
  for (int width : {1920, 2560}) {
    SCOPED_TRACE(width);
    testing_support::TempDir sim;
    std::ofstream(sim.path() / "displays.json")
        << R"({"displays": [{"name": "DISPLAY1", "x": 0, "y": 0, "width": )" << width << R"(, "height": 1080}]})";
    platform::Environment env = platform::FromEnvironment();
    env.simDir = sim.path();
    AppServices app({.desktop = m_Desktop, .backends = CreatePanelBackends(env), .load = false});
    std::vector<DisplayInfo> displays;
    GetDisplayList(displays);
    ASSERT_EQ(displays.size(), 1u);
    EXPECT_EQ(displays[0].width, width);
    EXPECT_FALSE(IsInjectPointerSupported()) << "the simulated desktop has no pointer injection";
    EXPECT_TRUE(SetClipboardText(QStringLiteral("copied")));
    // The simulation keeps its clipboard in its folder, so the copied text turning up there shows
    // which backend took it.
    EXPECT_NE(ReadAll(sim.path()).find("copied"), std::string::npos) << "the simulation's clipboard";
  }
}

}  // namespace
}  // namespace penpanel
