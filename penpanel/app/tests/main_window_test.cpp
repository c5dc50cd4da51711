// The main window as its bus, buttons, hot keys, tray and mail drive it.

#include "penpanel/app/main_window.h"
#include "penpanel/shell/tray.h"
#include "penpanel/app/native_msg.h"
#include "penpanel/pages/keywindows/show_ekey_value_dlg.h"
#include "penpanel/pages/system/sys_setting_page.h"
#include "penpanel/app/tests/app_fixture.h"
#include "penpanel/app/tests/test_services.h"

#include "penpanel/base/cmd_sender.h"
#include "penpanel/model/settings.h"
#include "penpanel/model/current_device.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/virtual_device.h"
#include "penpanel/net/requested_downloads.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/msg_dlg.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/widgets/tests/fake_desktop.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <QTest>

namespace penpanel::testing {
namespace {

class MainWindowTest : public AppTest {
 protected:
  // The window takes the application's services, so the base set-up comes first and TearDown goes
  // the other way round.
  void SetUp() override {
    AppTest::SetUp();
    m_Window = std::make_unique<MainWindow>(Services());
    // With no slide time the settings page is at its end position right after a click, and the
    // tests need not wait for it.
    m_Window->slideMs = 0;
  }
  void TearDown() override {
    // The window goes while the application whose services it uses is still there.
    m_Window.reset();
    AppTest::TearDown();
  }
  // Pumps after posting, so whatever the message causes directly has happened when this returns.
  void Bus(const char* name, const Json::Value& payload = Json::Value()) {
    CmdMsgParam p;
    p.jsParam = payload;
    PostCmdMsg(QLatin1String(name), p);
    PumpEvents();
  }
  ZButton* Button(const char* name) { return m_Window->findChild<ZButton*>(QLatin1String(name)); }
  // Feeds the driver link a tablet's information directly, so no Penhost has to run for a test
  // that needs a device.
  void AddTablet(const std::string& uuid) {
    Json::Value info(Json::objectValue);
    info["UUID"] = uuid;
    info["sDevType"] = "NORVI_DEV07";
    info["maxX"] = 50800;
    info["maxY"] = 31750;
    GetDriverLink().OnNewDevice(info);
    PumpEvents();
  }
  std::unique_ptr<MainWindow> m_Window;
};

TEST_F(MainWindowTest, ShowCfgWndToggles) {
  EXPECT_EQ(GetMainWindow(), m_Window.get());
  EXPECT_FALSE(m_Window->isVisible());
  Bus("ShowCfgWnd");
  EXPECT_TRUE(m_Window->isVisible());
  EXPECT_EQ(m_Bus->Count("SetFocus"), 1);
  // The offscreen platform has no system tray: the toggle minimises where it would hide into the tray.
  ASSERT_FALSE(ZTray::IsAvailable());
  Bus("ShowCfgWnd");
  EXPECT_TRUE(m_Window->isMinimized());
  Bus("ShowCfgWnd_Force");
  Bus("ShowWndMinimized");
  EXPECT_TRUE(m_Window->isMinimized());
  Bus("ShowCfgWnd");
  EXPECT_TRUE(m_Window->isVisible());
  EXPECT_FALSE(m_Window->isMinimized());
  // The frame must still be off after the window was minimised and restored.
  EXPECT_TRUE(m_Window->windowFlags() & Qt::FramelessWindowHint);
  // The express-key value overlay holds the toggle.
  ZShowEKeyValueDlg::GetInstance(m_Window.get())->show();
  Bus("ShowCfgWnd");
  EXPECT_TRUE(m_Window->isVisible());
  ZShowEKeyValueDlg::GetInstance(m_Window.get())->hide();
  Bus("HideWnd");
  EXPECT_TRUE(m_Window->isMinimized());
  Bus("ShowCfgWnd");
  EXPECT_FALSE(m_Window->isMinimized());
  Bus("ShowCfgWnd");
  EXPECT_TRUE(m_Window->isMinimized()) << "the toggle minimises too";
}

TEST_F(MainWindowTest, TheDeviceListDecidesPageAndTrayIcon) {
  Bus("UpDateDevList");
  EXPECT_EQ(m_Window->CurrentPage(), kPageDisconnected);
  EXPECT_EQ(m_Window->TrayIconName(), "offline.ico");
  AddTablet("t1");  // posts UpDateDevList
  EXPECT_EQ(m_Window->CurrentPage(), kPageDevList);
  EXPECT_EQ(m_Window->TrayIconName(), "App.ico");
  EXPECT_EQ(GetCurrentUuid(), "t1") << "the first listed device became current";
  Bus("SwitchToDevDetailPage");
  EXPECT_EQ(m_Window->CurrentPage(), kPageDevDetail);
  // A new list arriving while the detail page is open must not throw the user back to the list
  // page.
  Bus("UpDateDevList");
  EXPECT_EQ(m_Window->CurrentPage(), kPageDevDetail) << "only the disconnected page gives way";
  m_Window->OnBtnClicked(Button("ZButtonUI_toFirstPage"));
  EXPECT_EQ(m_Window->CurrentPage(), kPageDevList);
  Json::Value gone(Json::objectValue);
  // The UUID alone is enough to remove a tablet.
  gone["UUID"] = "t1";
  GetDriverLink().RemoveDev(gone);
  PumpEvents();
  EXPECT_EQ(m_Window->CurrentPage(), kPageDisconnected);
  EXPECT_EQ(m_Window->TrayIconName(), "offline.ico");
}

TEST_F(MainWindowTest, UpdateOfferIsTakenOnlyForItsOwnRequest) {
  Json::Value other(Json::objectValue);
  // Any id but the window's own will do; the offer is otherwise the same as the one accepted
  // below, so the sender alone decides.
  other["SenderID"] = Json::Int64(m_Window->RequesterId() + 8);
  other["DownURL"] = "http://127.0.0.1/setup";
  Bus("AppNeedUpdate", other);
  EXPECT_EQ(m_Bus->Count("ShowAppNeedUpdateDot"), 0);
  Json::Value own = other;
  own["SenderID"] = Json::Int64(m_Window->RequesterId());
  // With automatic installation off, the window's own offer shows the dot but asks for no
  // download. The last test of this file covers the setting switched on.
  SetAutoInstallUpdate(false);
  Bus("AppNeedUpdate", own);
  EXPECT_EQ(m_Bus->Count("ShowAppNeedUpdateDot"), 1);
  EXPECT_FALSE(IsRequestedDownload("http://127.0.0.1/setup"));
}

TEST_F(MainWindowTest, DriverStatusSwapsTheCloseButtonsPicture) {
  const QImage normal = GetSkinImage("close_normal.png");
  const QImage hot = GetSkinImage("close_hotR.png");
  // Were the two pictures alike, the comparisons below would pass without any swap.
  ASSERT_NE(normal, hot);
  Json::Value status(Json::objectValue);
  // False gives the "hot" picture and true brings the normal one back, so the swap is checked in
  // both directions.
  status["Vimulti"] = false;
  Bus("DriverStatus", status);
  ASSERT_TRUE(Button("CloseWindows")->normalImage.image);
  EXPECT_EQ(*Button("CloseWindows")->normalImage.image, hot);
  status["Vimulti"] = true;
  Bus("DriverStatus", status);
  EXPECT_EQ(*Button("CloseWindows")->normalImage.image, normal);
}

TEST_F(MainWindowTest, ButtonsEscapeAndTheSettingsPage) {
  Bus("ShowCfgWnd");
  // Escape would close an ordinary dialog; here the window has to stay.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(m_Window.get(), &escape);
  EXPECT_TRUE(m_Window->isVisible());

  auto* page = m_Window->findChild<ZSysSettingPage*>();
  ASSERT_TRUE(page);
  page->hide();  // as Init leaves it
  // This button is made here and is not one of the window's own, so the window has to recognise it
  // by its name.
  auto setting = std::unique_ptr<ZButton>(CreateButton("ZButtonUI_Setting", "", 0, 0, 10, 10));
  m_Window->OnBtnClicked(setting.get());
  EXPECT_TRUE(page->isVisible());
  // Open, the page covers the window from (0, 0); closed, it rests one window width to the left,
  // at (-width, 0), and is hidden.
  EXPECT_EQ(page->GetFloatPos(), QPoint(0, 0));
  EXPECT_TRUE(setting->isEnabled());
  EXPECT_EQ(m_Bus->Count("UpdateSysSettingPage"), 1);
  m_Window->OnBtnClicked(m_Window->findChild<ZButton*>("ZSysSettingPage_ZButtonUI_BackUp"));
  EXPECT_FALSE(page->isVisible());
  EXPECT_EQ(page->GetFloatPos(), QPoint(-m_Window->width(), 0));

  m_Window->OnBtnClicked(Button("MinWindows"));
  PumpEvents();
  EXPECT_TRUE(m_Window->isMinimized());
  Bus("ShowCfgWnd");
  m_Window->OnBtnClicked(Button("CloseWindows"));
  PumpEvents();
  EXPECT_TRUE(m_Window->isMinimized()) << "no tray here: the close minimises";
  // The title bar's own close button acts at once.
  Bus("ShowCfgWnd");
  EXPECT_FALSE(m_Window->isMinimized());
  QTest::mouseClick(Button("CloseWindows"), Qt::LeftButton);
  EXPECT_TRUE(m_Window->isMinimized());
}

TEST_F(MainWindowTest, HotKeysAndTrayMapToBusMessages) {
  m_Window->OnHotKeyActivated("ShowMainWnd");
  m_Window->OnHotKeyActivated("CheckScreen");
  m_Window->OnHotKeyActivated("ShowPrimaryPenDataWnd");
  // This name, the "OTHER" menu item and the middle click must post nothing that is counted here.
  // The 2 for ShowCfgWnd are the ShowMainWnd hot key and the double click.
  m_Window->OnHotKeyActivated("Unknown");
  m_Window->OnTrayMenuItemClicked("OTHER");
  m_Window->OnTrayActivated(QSystemTrayIcon::DoubleClick);
  m_Window->OnTrayActivated(QSystemTrayIcon::MiddleClick);
  PumpEvents();
  EXPECT_EQ(m_Bus->Count("ShowCfgWnd"), 2);
  EXPECT_EQ(m_Bus->Count("HotKeySwitchDisplay"), 1);
  EXPECT_EQ(m_Bus->Count("ShowPrimaryPenDataWnd"), 1);
  EXPECT_EQ(m_Bus->Count("CloseApp"), 0);
  // The window itself would end the event loop for good on "CloseApp": only the post is looked at here.
  ICmdMsgHandler::Unregister(m_Window.get());
  m_Window->OnTrayMenuItemClicked(kTrayItemClose);
  // The recorder is a handler of its own and still registered, so it hears the message that the
  // window no longer gets.
  EXPECT_EQ(m_Bus->Count("CloseApp"), 1);
}

TEST_F(MainWindowTest, TimersRunAsScheduled) {
  // The fixture leaves Init to the tests that need it; here it starts the timers and makes the
  // mail endpoint.
  m_Window->Init();
  EXPECT_NE(GetMainWndHandle(), 0u) << "the endpoint exists once the window is initialised";
  EXPECT_EQ(m_Window->LoopTimer().interval(), kLoopFirstMs);
  EXPECT_EQ(m_Window->UpdateTimer().interval(), kUpdateCheckDelayMs);
  EXPECT_TRUE(m_Window->UpdateTimer().isActive());
  // The first run moves the timer from its initial interval to the regular one.
  m_Window->OnTimeOut_LoopAddQuery();
  EXPECT_EQ(m_Window->LoopTimer().interval(), kLoopIntervalMs);
  // The update check is made once: its own handler stops the timer.
  m_Window->OnTimeOut_Updata();
  EXPECT_FALSE(m_Window->UpdateTimer().isActive());
  EXPECT_EQ(m_Window->TrayIconName(), "offline.ico");
}

TEST_F(MainWindowTest, MailIntakeByCommand) {
  // Only this first mail shows the window. The command as a string, text that is no JSON, a result
  // for an address nobody asked for and a result whose data is an array must all pass without
  // effect or exception, which leaves the count at 1.
  m_Window->HandleMail(R"({"cmd":760000})");
  m_Window->HandleMail(R"({"cmd":"760000"})");
  m_Window->HandleMail("not json");
  m_Window->HandleMail(R"({"cmd":762002,"data":{"statu":1,"url":"http://x/y","FileSavePath":"/nonexistent"}})");
  m_Window->HandleMail(R"({"cmd":762002,"data":[1]})");
  EXPECT_EQ(m_Bus->Count("ShowCfgWnd"), 1);
  // Anything else is Penhost's: a device list and its tablet's information reach the driver layer.
  m_Window->HandleMail(R"({"cmd":257,"param":{"devs":[{"UUID":"m1","sDevType":"NORVI_DEV07"}]}})");
  // The list names the tablet and this mail brings its information; together they announce it
  // once.
  m_Window->HandleMail(R"({"cmd":258,"param":{"UUID":"m1","sDevType":"NORVI_DEV07","maxX":100,"maxY":100}})");
  EXPECT_EQ(m_Bus->Count("NewDevConnected"), 1);
  // A mail on the reader thread is handled on the GUI thread.
  const std::string text = R"({"cmd":760000})";
  const foundation::ZBuffer bytes(text.data(), static_cast<uint32_t>(text.size()));
  // The two mails carry the same text and differ only in the first argument. The count rises from
  // 1 to 2, so one is taken and the other dropped.
  m_Window->OnRecvMail(666, bytes);
  m_Window->OnRecvMail(665, bytes);
  EXPECT_EQ(m_Bus->Count("ShowCfgWnd"), 2);
}

// Penfetch's download result leads to the prompt only for the address asked for, and
// after OK a package whose signature cannot be checked is never started.
TEST_F(MainWindowTest, UnsignedUpdatePackageIsNeverStarted) {
  testing_support::TempDir dir;
  // The package is a script whose one act is to create this file, so the file's existence would
  // prove that it ran.
  const std::filesystem::path marker = dir.path() / "started";
  const std::filesystem::path package = dir.path() / "setup.run";
  std::ofstream(package) << "#!/bin/sh\ntouch " << marker.string() << "\n";
  // Made executable, so that a missing permission cannot be the reason why it does not start.
  std::filesystem::permissions(package, std::filesystem::perms::owner_all);
  const std::string url = "http://127.0.0.1:9/setup.run";

  Json::Value offer(Json::objectValue);
  offer["SenderID"] = Json::Int64(m_Window->RequesterId());
  offer["DownURL"] = url;
  // Switched on just while the offer is handled, because that is when the address is noted as a
  // requested download.
  SetAutoInstallUpdate(true);
  Bus("AppNeedUpdate", offer);
  SetAutoInstallUpdate(false);
  EXPECT_TRUE(IsRequestedDownload(QString::fromStdString(url)));

  int prompts = 0;
  // The prompt opens and is answered inside HandleMail, so nothing after that call could press the
  // button. The timer fires in the prompt's own event loop, looks for a visible message box every
  // 20 ms and presses OK.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      // Top-level widgets include the main window and others, for which the cast gives null.
      auto* dlg = qobject_cast<ZMsgDlg*>(w);
      if (dlg && dlg->isVisible()) {
        ++prompts;
        EXPECT_EQ(dlg->text->text, "是否立即安装？");
        dlg->OnClicked(dlg->okButton);
      }
    }
  });
  answer.start(20);
  // The address must be exactly the one offered, as the request is looked up by it.
  const std::string result = R"({"cmd":762002,"data":{"statu":1,"url":")" + url + R"(","FileSavePath":")" +
                             package.string() + R"("}})";
  m_Window->HandleMail(result);
  EXPECT_EQ(prompts, 1);
  // The same result again: the request was used up.
  m_Window->HandleMail(result);
  EXPECT_EQ(prompts, 1);
  // A wrongly started script would run in a process of its own; this gives it time to create the
  // file before its absence is checked.
  PumpEvents(300);
  EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
}  // namespace penpanel::testing
