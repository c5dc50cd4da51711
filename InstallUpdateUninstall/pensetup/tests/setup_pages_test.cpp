// The installer's window and pages in this process, offscreen: licence
// gating, progress messages, the settings write, the failed check, skins,
// and a picture of every page for screens/.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <fstream>
#include <sstream>

#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/common/system_paths.h"
#include "InstallUpdateUninstall/common/translation.h"
#include "InstallUpdateUninstall/pensetup/main_frame.h"
#include "InstallUpdateUninstall/pensetup/pages.h"
#include "InstallUpdateUninstall/pensetup/setup_state.h"
#include "dui/label.h"
#include "dui/tool_controls.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace setup {
namespace {

namespace fs = std::filesystem;

// Qt allows one QApplication per process, so every test shares this one. It keeps references to
// argc and argv, which is why they are static. The platform must be chosen before it is built, and
// the 0 lets a value already set in the environment win.
QApplication& App() {
  static int argc = 1;
  static char name[] = "setup_pages_test";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication app(argc, argv);
  return app;
}

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Goes up from the program's folder to the one above it: build/bin/pensetup would give
// build/screens.
fs::path Screens() {
  fs::path dir = testing_support::BinPath("pensetup").parent_path().parent_path() / "screens";
  fs::create_directories(dir);
  return dir;
}

class SetupPages : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    // Points the system paths into the temporary root before anything is loaded or written, so the
    // tests leave the real user's settings alone.
    tools::InstallSystemPaths(tools::MakeSystemPaths(m_Root.path(), false));
    m_Exe = testing_support::BinPath("pensetup").string();
    tools::LoadSuiteConfig(m_Exe, kConfigResourceId);
    tools::LoadTranslationTable(m_Exe, kLangResourceId, testing_support::BinPath("").string());
    tool_ui::SetResourceModule(m_Exe);
    // State() outlives each test, so the light skin is set again here in case an earlier test
    // ended with the dark one.
    ApplySkinSetting(0);
  }
  // The paths from SetUp lead into m_Root, which goes away with the fixture, so the environment's
  // own are put back.
  void TearDown() override { tools::InstallSystemPaths(tools::SystemPathsFromEnvironment()); }

  // The frame only borrows the worker. The fixture owns it, so it is still there when a test's
  // local frame is destroyed.
  std::unique_ptr<ZMainFrame> MakeFrame() {
    auto f = std::make_unique<ZMainFrame>(*m_Worker);
    EXPECT_TRUE(f->Create(nullptr, {}));
    return f;
  }
  dui::CControlUI* Find(ZMainFrame& f, const char* name) { return f.GetPaintManager().FindControl(name); }

  testing_support::TempDir m_Root;
  std::string m_Exe;
  std::unique_ptr<ZInstallObj> m_Worker = std::make_unique<ZInstallObj>(testing_support::BinPath("pensetup").string());
};

TEST_F(SetupPages, InstallButtonFollowsTheLicenceAgreement) {
  auto f = MakeFrame();
  EXPECT_EQ(f->CurrentPage(), kPageDeclare);
  auto* agree = static_cast<dui::COptionUI*>(Find(*f, kAgreeOption));
  dui::CControlUI* install = Find(*f, kInstallButton);
  ASSERT_TRUE(agree && install);
  EXPECT_FALSE(agree->IsSelected());
  EXPECT_FALSE(install->IsEnabled());
  EXPECT_EQ(State().licenceAgreed, 0);
  // Activate acts like a click and turns the option over, so the second call below withdraws the
  // agreement again.
  agree->Activate();
  EXPECT_TRUE(install->IsEnabled());
  EXPECT_EQ(State().licenceAgreed, 1);
  agree->Activate();
  EXPECT_FALSE(install->IsEnabled());
  EXPECT_EQ(State().licenceAgreed, 0);
  // a click on a disabled button does nothing
  static_cast<dui::CButtonUI*>(install)->Activate();
  EXPECT_EQ(f->CurrentPage(), kPageDeclare);
  // the window's geometry and its caption-drag rule
  EXPECT_EQ(f->GetHWND()->size(), QSize(480, 320));
  // Maximizing has to leave the fixed window size as it is.
  f->SendMessage(dui::WM_SYSCOMMAND, dui::SC_MAXIMIZE, 0);
  EXPECT_EQ(f->GetHWND()->size(), QSize(480, 320));
  const QPoint overButton = f->GetHWND()->mapToGlobal(install->GetPos().center());
  // A point with no control under it: it counts as caption, so the window can be dragged there,
  // while a point over the button stays client area and can be clicked.
  const QPoint overBackground = f->GetHWND()->mapToGlobal(QPoint(20, 100));
  EXPECT_EQ(f->OnNcHitTest(overButton), dui::HTCLIENT);
  EXPECT_EQ(f->OnNcHitTest(overBackground), dui::HTCAPTION);
}

TEST_F(SetupPages, ProgressThenSettingsThenFailedCheckGoesToTheFailurePage) {
  auto f = MakeFrame();
  // Sets State().licenceAgreed to 1, which is what the settings file is expected to hold further
  // down.
  static_cast<dui::COptionUI*>(Find(*f, kAgreeOption))->Activate();
  f->ShowPage(kPageInstalling);
  // One step short of the total must read 99, since the percentage is cut off and not rounded up.
  f->SendMessage(tools::kMsgUnpackProgress, 138, 139);
  EXPECT_EQ(Find(*f, kRateLabel)->GetText(), "99%");
  EXPECT_EQ(static_cast<dui::ZProgress*>(Find(*f, kRateBar))->GetValue(), 99);
  f->GetHWND()->show();
  EXPECT_TRUE(f->GetHWND()->grab().save(QString::fromStdString((Screens() / "pensetup-progress-99.png").string())));

  // SendMessage runs the handler before it returns, so label and settings file can be checked at
  // once. Only the message posted at the handler's end waits for processEvents.
  f->SendMessage(kMsgInstallDone, 0, 0);
  EXPECT_EQ(Find(*f, kRateLabel)->GetText(), "100%");
  const std::string setting = ReadText(fs::path(tools::GetDataDir()) / "Setting.json");
  EXPECT_NE(setting.find("\"EnableFeedback\" : 1"), std::string::npos) << setting;

  // no system copies of the Wintab library in this root: the check fails
  QString boxText;
  // The error box is modal and runs its own event loop inside processEvents below, so the timer
  // has to be set beforehand. It fires while the box is up, copies the text and closes the box, or
  // the test would hang there. If no box appears, boxText stays empty and the checks after it
  // fail.
  QTimer::singleShot(50, [&boxText] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      boxText = box->windowTitle() + "|" + box->text();
      box->accept();
    }
  });
  QApplication::processEvents();  // 1125, posted by the progress page
  EXPECT_TRUE(boxText.startsWith("Err|")) << boxText.toStdString();
  EXPECT_TRUE(boxText.contains("is not exist")) << boxText.toStdString();
  EXPECT_EQ(f->CurrentPage(), kPageFail);
  EXPECT_TRUE(f->GetHWND()->grab().save(QString::fromStdString((Screens() / "pensetup-fail-after-check.png").string())));
}

TEST_F(SetupPages, SkinComesFromTheUserSetting) {
  struct Row {
    const char* file;  // null: no Setting.json
    bool dark;
  };
  const fs::path file = fs::path(tool_ui::UserSettingPath());
  // Only the number 1 selects the dark skin. Another number, the string "1", a file that is not
  // JSON and no file at all each give the light one.
  for (Row r : std::vector<Row>{{R"({"Skin": 1})", true},
                                {R"({"Skin": 0})", false},
                                {R"({"Skin": 2})", false},
                                {R"({"Skin": "1"})", false},
                                {"not json", false},
                                {nullptr, false}}) {
    // Removed for every row, so that the last one, which writes no file, does not read the file of
    // the row before it.
    fs::remove(file);
    if (r.file) {
      fs::create_directories(file.parent_path());
      std::ofstream(file) << r.file;
    }
    ApplySkinSetting(tool_ui::LoadSkinSetting());
    EXPECT_EQ(State().dark, r.dark) << (r.file ? r.file : "no file");
    EXPECT_EQ(State().skinFolder, r.dark ? "UI/" : "UI_light/");
    // A new frame for each row, made after the skin is applied, because its colours come from the
    // state at that time.
    auto f = MakeFrame();
    EXPECT_EQ(f->GetPaintManager().GetRoot()->GetBkColor(), r.dark ? 0xff434345u : 0xffebeff7u);
    EXPECT_EQ(f->GetPaintManager().GetRoot()->GetBorderColor(), r.dark ? 0xff232323u : 0xffaaaaaau);
  }
}

TEST_F(SetupPages, LicenceDocumentByLanguage) {
  EXPECT_STREQ(LicenceUrlFor("CN"), kLicenceUrlCN);
  EXPECT_STREQ(LicenceUrlFor("TCN"), kLicenceUrlCN);
  EXPECT_STREQ(LicenceUrlFor("English"), kLicenceUrlIntl);
  EXPECT_STREQ(LicenceUrlFor(""), kLicenceUrlIntl);
}

TEST_F(SetupPages, EveryPagePictured) {
  for (int skin : {0, 1}) {
    // Has to come before MakeFrame: the pages read their pictures and colours from State() while
    // they are being built.
    ApplySkinSetting(skin);
    auto f = MakeFrame();
    f->GetHWND()->show();
    // Indexed by page number, so the order must match the order of the page constants.
    const char* names[] = {"licence", "progress", "finish", "fail"};
    for (int page = 0; page < 4; ++page) {
      f->ShowPage(page);
      const QImage img = f->GetHWND()->grab().toImage();
      EXPECT_EQ(img.size(), QSize(480, 320));
      const std::string name = std::string("pensetup-page-") + names[page] + (skin ? "-dark" : "") + ".png";
      // The result of saving is not checked here; the test itself rests on the size of the
      // picture.
      img.save(QString::fromStdString((Screens() / name).string()));
    }
  }
}

}  // namespace
}  // namespace setup
