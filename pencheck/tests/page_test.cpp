// Pencheck's window and diagnosis page in this process (offscreen), on a
// system root in a temporary folder, with the user's answers scripted.

#include <gtest/gtest.h>

#include <json/value.h>

#include <deque>
#include <filesystem>

#include "InstallUpdateUninstall/common/wintab_paths.h"
#include "dui/label.h"
#include "dui/tests/qt_app.h"
#include "pencheck/app/main_frame2.h"
#include "pencheck/app/pencheck_app.h"
#include "pencheck/app/pencheck_page.h"
#include "pencheck/app/user_prompt.h"
#include "InstallUpdateUninstall/workers/drivers.h"
#include "pencheck/checks/virtual_hid.h"
#include "pencheck/checks/wintab_check.h"
#include "pencheck/dialog/scroll_list.h"
#include "pencheck/tests/checks_fixture.h"
#include "platform/core/json_util.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using pencheck_test::CheckWorld;
using pencheck_test::WintabBytes;
using tool_test::ReadFile;
using tool_test::WriteFile;

class RecordingPrompt final : public pencheck::IUserPrompt {
 public:
  void Message(const QString& text) override { messages.push_back(text); }
  bool Confirm(const QString& text) override {
    questions.push_back(text);
    return answer;
  }
  std::vector<QString> messages;
  std::vector<QString> questions;
  bool answer = false;
};

class PageTest : public ::testing::Test {
 protected:
  PageTest() : m_ProgramDir(m_World.Root() / "program") {
    dui_test::App();
    fs::create_directories(m_ProgramDir);
  }
  ~PageTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // Opens the window (again, so its page reads everything anew).
  void Open() {
    m_Frame = std::make_unique<pencheck::ZMainFrame2>(m_Prompt, m_ProgramDir.string());
    ASSERT_TRUE(m_Frame->Create(nullptr, {}));
  }
  dui::CControlUI* Control(const char* name) { return m_Frame->GetPaintManager().FindControl(name); }
  QString Text(const char* name) { return Control(name) ? Control(name)->GetText() : "<missing>"; }
  pencheck::ZPencheckPage& Page() { return *static_cast<pencheck::ZPencheckPage*>(m_Frame->Pages()->GetItemAt(0)); }
  void Click(const char* name) { m_Frame->GetPaintManager().SendNotify(Control(name), dui::DUI_MSGTYPE_CLICK); }
  dui::COptionUI* Option() { return static_cast<dui::COptionUI*>(Control(pencheck::kDisableWinInkOption)); }
  fs::path SwitchFile() const { return m_ProgramDir / pencheck::kDisableWinInkFile; }

  CheckWorld m_World;
  fs::path m_ProgramDir;
  RecordingPrompt m_Prompt;
  std::unique_ptr<pencheck::ZMainFrame2> m_Frame;
};

TEST_F(PageTest, StatusRowsShowWhatTheChecksFind) {
  WriteFile(tools::WintabSystemCopy(tools::kSysWow64Dir), WintabBytes("1.1"));
  WriteFile(m_World.NativeCopy(), WintabBytes("0.9"));
  fs::create_directories(pencheck::UinputDevicePath());  // there, but it does not open for writing
  Open();
  EXPECT_EQ(Text(pencheck::kWintabStatus), "v32:1.1  v64:0.9");
  EXPECT_EQ(Text(pencheck::kWinInkStatus), "Not Running");
  EXPECT_EQ(Text(pencheck::kVirtualHidStatus), "Err");
  fs::remove(pencheck::UinputDevicePath());
  Page().RefreshStatus();
  EXPECT_EQ(Text(pencheck::kWinInkStatus), "Winink Service is not exist!");
  // the rule where a package puts it
  WriteFile(m_World.Root() / "usr/lib/udev/rules.d" / setup::kUdevRuleName, "rule");
  m_World.MakeUinput();
  Page().RefreshStatus();
  EXPECT_EQ(Text(pencheck::kWinInkStatus), "Running");
  EXPECT_EQ(Text(pencheck::kVirtualHidStatus), "OK");
  // the ink repair finds it running and refreshes
  Click(pencheck::kRepairWinInk);
  EXPECT_TRUE(m_Prompt.messages.empty());
}

TEST_F(PageTest, WindowKeepsItsFixedLayout) {
  Open();
  EXPECT_EQ(m_Frame->GetPaintManager().GetClientSize(), QSize(760, 720));
  EXPECT_EQ(m_Frame->GetPaintManager().GetCaptionRect(), QMargins(0, 0, 0, 50));
  EXPECT_EQ(m_Frame->GetPaintManager().GetSizeBox(), QMargins(4, 4, 4, 4));
  EXPECT_EQ(Control(pencheck::kCloseButton)->GetPos(), QRect(679, 1, 40, 28).translated(40, 0));
  EXPECT_EQ(Option()->GetPos().bottom() + 1, 720 - 30);
  EXPECT_EQ(Option()->GetPos().right() + 1, 760 - 24);
  const QRect list = Page().ProcessList()->GetPos();
  EXPECT_GE(list.height(), 2 * 48);
  // every button lies inside the window, right of its label column
  for (const char* name : {pencheck::kRepairWintab, pencheck::kRepairWinInk, pencheck::kRepairDriver,
                           pencheck::kPhotoshopWintab, pencheck::kPhotoshopWinInk, pencheck::kRefreshButton,
                           pencheck::kCloseAllButton}) {
    const QRect rc = Control(name)->GetPos();
    EXPECT_GT(rc.width(), 10) << name;
    EXPECT_LE(rc.right(), 760 - 24) << name;
    EXPECT_GT(rc.left(), 24 + 200) << name;
  }
  EXPECT_EQ(pencheck::SumVisibleChildHeights(nullptr), 0);
}

TEST_F(PageTest, HoldersAreListedAndEndedOnlyWhenTheUserAgrees) {
  WriteFile(m_World.NativeCopy(), WintabBytes("0.9"));
  testing_support::ChildProcess holder(WINTAB_HOLDER, {"map", m_World.NativeCopy().string()}, {});
  ASSERT_TRUE(testing_support::WaitUntil([] { return !pencheck::ListWintabProcesses().Empty(); }, 10000));
  Open();
  tool_ui::ZScrollList* list = Page().ProcessList();
  ASSERT_EQ(list->GetCount(), 2);  // the row and its line
  auto* row = static_cast<dui::CContainerUI*>(list->GetItemAt(0));
  EXPECT_EQ(row->GetItemAt(0)->GetText(), "wintab_holder(64)");
  EXPECT_EQ(row->GetItemAt(1)->GetText(), QString::number(holder.pid()));
  EXPECT_EQ(row->GetItemAt(2)->GetText(), QString(WINTAB_HOLDER));
  EXPECT_EQ(list->GetItemAt(1)->GetClass(), "ZHLine");

  // the repair refuses while it is held
  Click(pencheck::kRepairWintab);
  ASSERT_EQ(m_Prompt.messages.size(), 1u);
  EXPECT_EQ(m_Prompt.messages[0], pencheck::kCloseHoldersFirst);
  EXPECT_EQ(ReadFile(m_World.NativeCopy()), WintabBytes("0.9"));

  Click(pencheck::kCloseAllButton);
  ASSERT_EQ(m_Prompt.questions.size(), 1u);
  EXPECT_TRUE(m_Prompt.questions[0].contains(QString("wintab_holder (%1)").arg(holder.pid())));
  EXPECT_TRUE(holder.Running());
  m_Prompt.answer = true;
  Click(pencheck::kCloseAllButton);
  EXPECT_TRUE(holder.WaitExit(5000).has_value());
  EXPECT_EQ(list->GetCount(), 0);
  // nothing held: close-all asks nothing
  Click(pencheck::kCloseAllButton);
  EXPECT_EQ(m_Prompt.questions.size(), 2u);

  // this test program carries no packaged copies: the repair says so
  Click(pencheck::kRepairWintab);
  ASSERT_EQ(m_Prompt.messages.size(), 2u);
  EXPECT_EQ(m_Prompt.messages[1], pencheck::kRestoreBrokenPackage);
}

TEST_F(PageTest, DriverRepairFailureIsShown) {
  m_World.InstallSuite(false);
  Open();
  Click(pencheck::kRepairDriver);
  ASSERT_EQ(m_Prompt.messages.size(), 1u);
  EXPECT_EQ(m_Prompt.messages[0], QString(pencheck::kRepairDriverFailed) + pencheck::kDriverMissing);
  EXPECT_EQ(Text(pencheck::kVirtualHidStatus), "Err");
}

TEST_F(PageTest, WinInkSwitchFileIsReadAndWrittenKeepingOtherKeys) {
  struct Case {
    std::optional<std::string> file;
    bool selected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, false},           {R"({"Using": true, "Apps": ["a.exe"]})", true},
      {R"({"Using": false})", false},  {R"({"Using": 1})", true},
      {R"({"Using": "yes"})", false},  {R"(["Using"])", false},
      {"{\"Using\": tru", false},      {"", false},
  };
  for (const Case& c : cases) {
    fs::remove(SwitchFile());
    if (c.file) WriteFile(SwitchFile(), *c.file);
    Open();
    EXPECT_EQ(Option()->IsSelected(), c.selected) << c.file.value_or("<missing>");
    // reading writes nothing back
    EXPECT_EQ(fs::exists(SwitchFile()), c.file.has_value());
  }

  WriteFile(SwitchFile(), R"({"Using": false, "Apps": ["a.exe"]})");
  Open();
  Option()->Selected(true);
  Json::Value written;
  ASSERT_TRUE(platform::json::Parse(ReadFile(SwitchFile()), written));
  EXPECT_TRUE(written["Using"].asBool());
  EXPECT_EQ(written["Apps"][0].asString(), "a.exe");

  // missing: made with only "Using"
  fs::remove(SwitchFile());
  Open();
  Option()->Selected(true);
  ASSERT_TRUE(platform::json::Parse(ReadFile(SwitchFile()), written));
  EXPECT_EQ(written.getMemberNames(), std::vector<std::string>{"Using"});
  Option()->Selected(false);
  ASSERT_TRUE(platform::json::Parse(ReadFile(SwitchFile()), written));
  EXPECT_FALSE(written["Using"].asBool());
  EXPECT_FALSE(pencheck::WriteDisableWinInkCfg((m_World.Root() / "no" / "such" / "folder" / "x.cfg").string(), true));
}

TEST(PencheckStartUp, SilentSwitchIsFoundInAnyCaseAnywhere) {
  const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
      {{"[silent=1]"}, true},       {{"[SILENT=1]"}, true},  {{"x", "a[Silent=1]b"}, true},
      {{}, false},                  {{""}, false},          {{"[silent=0]"}, false},
      {{"silent=1"}, false},        {{"[silent", "=1]"}, false},
  };
  for (const auto& [args, expected] : cases) {
    EXPECT_EQ(pencheck::IsSilentCommandLine(args), expected) << (args.empty() ? "" : args[0]);
  }
}

}  // namespace
