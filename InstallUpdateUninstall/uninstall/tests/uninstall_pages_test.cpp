// The uninstaller's window in this process, offscreen: Y and N only on the
// confirmation page, progress labels and the done page, the window quitting
// without a matching installation, skins, and a picture of every page.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <fstream>

#include "InstallUpdateUninstall/common/reg_store.h"
#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "InstallUpdateUninstall/common/system_paths.h"
#include "InstallUpdateUninstall/common/translation.h"
#include "InstallUpdateUninstall/uninstall/main_frame.h"
#include "InstallUpdateUninstall/uninstall/pages.h"
#include "InstallUpdateUninstall/uninstall/uninstall_app.h"
#include "InstallUpdateUninstall/uninstall/uninstall_state.h"
#include "InstallUpdateUninstall/workers/install_obj.h"
#include "dui/label.h"
#include "dui/tool_controls.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace uninstall {
namespace {

namespace fs = std::filesystem;

// One application serves every test of the process. Its arguments are static as well, because
// QApplication keeps referring to argc and argv for as long as it lives.
QApplication& App() {
  static int argc = 1;
  static char name[] = "uninstall_pages_test";
  static char* argv[] = {name, nullptr};
  // Has to run before the application is constructed, since Qt picks its platform there. The 0
  // leaves a value from the environment in place, so the tests can also run on a real display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication app(argc, argv);
  return app;
}

// Goes up from the program's folder to its sibling: with the program at build/bin/uninstall the
// pictures land in build/screens.
fs::path Screens() {
  fs::path dir = testing_support::BinPath("uninstall").parent_path().parent_path() / "screens";
  fs::create_directories(dir);
  return dir;
}

// Gives each test a temporary root for the system folders and its own worker, while names,
// translations and skins come from the built uninstaller.
class UninstallPages : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    tools::InstallSystemPaths(tools::MakeSystemPaths(m_Root.path(), false));
    const std::string exe = testing_support::BinPath("uninstall").string();
    tools::LoadSuiteConfig(exe, kConfigResourceId);
    tools::LoadTranslationTable(exe, kLangResourceId, testing_support::BinPath("").string());
    tool_ui::SetResourceModule(exe);
    // The skin lives in process-wide state, so a test that ended with the dark skin would
    // otherwise pass it on to the next one.
    ApplySkinSetting(0);
  }
  // The paths are process-wide too: they go back to those of the environment before m_Root is
  // destroyed.
  void TearDown() override { tools::InstallSystemPaths(tools::SystemPathsFromEnvironment()); }

  // An installation of this product as the installer registers it.
  void RegisterInstallation() {
    setup::ZInstallObj install(testing_support::BinPath("pensetup").string());
    install.SetAutoStart(false);
    install.SetDesktopShortcut(false);
    // Start just queues the work, so the test has to wait for idle before it looks at files or the
    // entry. With a null window nobody can agree to ending other programs, and those are left
    // running.
    ASSERT_TRUE(install.Start(tools::Paths().installBase.string(), nullptr));
    install.WaitIdle();
  }
  std::unique_ptr<ZMainFrame> MakeFrame() {
    auto f = std::make_unique<ZMainFrame>(m_Worker);
    EXPECT_TRUE(f->Create(nullptr, "t"));
    return f;
  }
  dui::CControlUI* Find(ZMainFrame& f, const char* name) { return f.GetPaintManager().FindControl(name); }
  // Runs the window's loop until it quits or `ms` passed; true when it quit.
  static bool Quits(ZMainFrame& f, int ms) {
    // The timer ends the loop itself when the window does not, so a hanging window gives false and
    // no endless test. The flag tells the two ways of quitting apart.
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      timedOut = true;
      dui::WindowImplBase::PostQuitMessage();
    });
    timer.start(ms);
    f.ShowModal();
    timer.stop();
    QApplication::processEvents();  // the quit posted by the timer, if it fired
    return !timedOut;
  }

  testing_support::TempDir m_Root;
  ZUninstallObj m_Worker;
};

TEST_F(UninstallPages, WithoutAMatchingInstallationTheWindowQuitsAtOnce) {
  auto f = MakeFrame();
  // Nothing was registered in this test's root. The 3000 ms are an upper limit, not a delay: the
  // call returns as soon as the window quits.
  EXPECT_TRUE(Quits(*f, 3000));
}

TEST_F(UninstallPages, KeysAnswerOnlyTheConfirmationPage) {
  RegisterInstallation();
  auto f = MakeFrame();
  EXPECT_EQ(f->Entry().DisplayName, tools::GetDisplayName());
  // done page: Y and N do nothing
  f->SendMessage(kMsgShowDonePage, 0, 0);
  EXPECT_EQ(f->CurrentPage(), 2);
  f->SendMessage(dui::WM_KEYDOWN, 'Y', 0);
  f->SendMessage(dui::WM_KEYDOWN, 'N', 0);
  EXPECT_EQ(f->CurrentPage(), 2);
  // Here the window must stay open, so the full 300 ms pass in every good run.
  EXPECT_FALSE(Quits(*f, 300));
  EXPECT_TRUE(fs::exists(tools::Paths().installBase / tools::GetProjectName() / "penhost"));
  // a new window on its first page: N ends it with nothing removed
  auto g = MakeFrame();
  EXPECT_EQ(g->CurrentPage(), 0);
  g->SendMessage(dui::WM_KEYDOWN, 'N', 0);
  EXPECT_TRUE(Quits(*g, 3000));
  EXPECT_TRUE(fs::exists(tools::Paths().installBase / tools::GetProjectName() / "penhost"));
  // maximising has no effect
  g->SendMessage(dui::WM_SYSCOMMAND, dui::SC_MAXIMIZE, 0);
  EXPECT_EQ(g->GetHWND()->size(), QSize(480, 320));
}

TEST_F(UninstallPages, YRemovesWithProgressThenTheDonePage) {
  RegisterInstallation();
  auto f = MakeFrame();
  f->GetHWND()->show();
  f->SendMessage(dui::WM_KEYDOWN, 'Y', 0);
  EXPECT_EQ(f->CurrentPage(), 1);
  // Idle means that the worker has finished, not that the window has seen its messages: those are
  // still queued and need the event passes below. The done message posts another one in turn,
  // hence the second pass.
  m_Worker.WaitIdle();
  QApplication::processEvents();  // 1025s, 1026, then 1357
  QApplication::processEvents();
  EXPECT_EQ(f->CurrentPage(), 2);
  EXPECT_EQ(Find(*f, kRateLabel)->GetText(), "100%");
  EXPECT_FALSE(fs::exists(tools::Paths().installBase / tools::GetProjectName() / "penhost"));
  UninstallEntry entry;
  EXPECT_FALSE(ReadUninstallEntry(tools::GetProjectName(), entry));
}

TEST_F(UninstallPages, PercentLabelFollowsTheLastProgressUntilDone) {
  RegisterInstallation();
  auto f = MakeFrame();
  // One of three items is 33.3 percent, shown as 33.
  f->SendMessage(kMsgItemRemoved, 1, 3);
  EXPECT_EQ(Find(*f, kRateLabel)->GetText(), "33%");
  EXPECT_EQ(static_cast<dui::ZProgress*>(Find(*f, kRateBar))->GetValue(), 33);
  // 138 of 139 is 99.3 percent and shows as 99; the 100 comes with the done message.
  f->SendMessage(kMsgItemRemoved, 138, 139);
  EXPECT_EQ(Find(*f, kRateLabel)->GetText(), "99%");
  f->SendMessage(kMsgRemovalDone, 0, 0);
  EXPECT_EQ(Find(*f, kRateLabel)->GetText(), "100%");
  EXPECT_EQ(static_cast<dui::ZProgress*>(Find(*f, kRateBar))->GetValue(), 100);
  // The done message does not switch the page directly but posts 1357, so the full bar is there
  // before the page changes.
  EXPECT_NE(f->CurrentPage(), 2);
  QApplication::processEvents();  // 1357
  EXPECT_EQ(f->CurrentPage(), 2);
}

TEST_F(UninstallPages, SkinColoursAndEveryPagePictured) {
  RegisterInstallation();
  const fs::path file = fs::path(tool_ui::UserSettingPath());
  fs::create_directories(file.parent_path());
  for (int skin : {0, 1}) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the settings are read back.
    std::ofstream(file) << "{\"Skin\": " << skin << ", \"Language\": \"CN\"}";
    ApplySkinSetting(tool_ui::LoadSkinSetting());
    EXPECT_EQ(LoadLanguageSetting(), "CN");
    auto f = MakeFrame();
    const bool dark = skin == 1;
    EXPECT_EQ(f->GetPaintManager().GetRoot()->GetBkColor(), dark ? 0xff434345u : 0xffebeff7u);
    auto* no = static_cast<dui::CButtonUI*>(Find(*f, kNoButton));
    EXPECT_EQ(no->GetBkColor(), dark ? 0xff565757u : 0xffffffffu);
    EXPECT_EQ(no->GetTextColor(), dark ? 0xffffffffu : 0xff7c7f81u);
    EXPECT_EQ(static_cast<dui::CButtonUI*>(Find(*f, kYesButton))->GetBkColor(), 0xff04b0c6u);
    f->GetHWND()->show();
    // Two of five items, so that the picture of the progress page shows a partly filled bar.
    f->SendMessage(kMsgItemRemoved, 2, 5);
    const char* names[] = {"confirm", "progress", "done"};
    for (int page = 0; page < 3; ++page) {
      f->ShowPage(page);
      // Two skins with three pages give six files, from uninstall-page-confirm.png to
      // uninstall-page-done-dark.png.
      const std::string name = std::string("uninstall-page-") + names[page] + (dark ? "-dark" : "") + ".png";
      f->GetHWND()->grab().save(QString::fromStdString((Screens() / name).string()));
    }
  }
}

}  // namespace
}  // namespace uninstall
