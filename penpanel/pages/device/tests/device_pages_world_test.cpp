// The device pages in the whole Penpanel against the real Penhost and a
// simulated tablet: the tablet shows in the device list and selector, the
// application row and the pen list reach Penhost, and the disconnected page
// returns when it goes. Screenshots of the pages in both skins.

#include "penpanel/app/main_window.h"
#include "penpanel/app/tests/panel_world.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/driverlink/current_app.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/pages/device/dev_detail_page.h"
#include "penpanel/pages/device/dev_list_page.h"
#include "penpanel/pages/device/disconnected_page.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/driverlink/vk_list_store.h"
#include "penpanel/pages/devsettings/dev_setting_page.h"
#include "penpanel/pages/devsettings/guid_page.h"
#include "penpanel/pages/devsettings/senior_setting_page.h"
#include "penpanel/pages/editors/dial_setting_page.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/pages/keywindows/app_list_dlg.h"
#include "penpanel/pages/keywindows/mux_func_index_wnd.h"
#include "penpanel/pages/penwnd/precise_mode_wnd.h"
#include "penpanel/pages/vkeyboard/vkeyboard_mng_page.h"
#include "penpanel/pages/vkeyboard/vkeyboard_wnd.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/comb_ui.h"
#include "penpanel/widgets/msg_dlg.h"
#include "penpanel/widgets/list_ui.h"
#include "penpanel/widgets/option_ui.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QScreen>
#include <filesystem>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace penpanel::testing {
namespace {

bool StoreHasApp(const Json::Value& doc, const char* model, const std::string& path) {
  const Json::Value& apps = doc[model]["Apps"];
  if (!apps.isArray()) return false;
  for (const Json::Value& app : apps)
    if (app["AppPath"].isString() && app["AppPath"].asString() == path) return true;
  return false;
}

// The screens with every visible top-level window drawn at its place: the main
// window first, the others over it in the order of their object names.
QImage DesktopPicture(QWidget* main) {
  QRect all;
  for (QScreen* screen : QGuiApplication::screens()) all |= screen->geometry();
  QImage picture(all.size(), QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::darkGray);
  std::vector<QWidget*> windows;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != main && w->isVisible()) windows.push_back(w);
  std::sort(windows.begin(), windows.end(), [](QWidget* a, QWidget* b) { return a->objectName() < b->objectName(); });
  windows.insert(windows.begin(), main);
  QPainter painter(&picture);
  for (QWidget* w : windows) painter.drawPixmap(w->geometry().topLeft() - all.topLeft(), w->grab());
  return picture;
}

bool SaveScreen(const QImage& picture, const std::string& name) {
  const char* bin = std::getenv("PENSUITE_BIN_DIR");
  const std::filesystem::path dir = bin ? std::filesystem::path(bin).parent_path() / "screens" : "screens";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return picture.save(QString::fromStdString((dir / (name + ".png")).string()));
}

// True when `w` lies inside the main window's frame.
bool InsideWindow(QWidget* w, QWidget* main) {
  return w->isVisible() && QRect(QPoint(), main->size()).contains(QRect(w->mapTo(main, QPoint()), w->size()));
}

class DevicePagesWorldTest : public PanelWorld {
 protected:
  ZDevDetailPage* Detail() { return Window()->findChild<ZDevDetailPage*>(); }
  ZDevListPage* List() { return Window()->findChild<ZDevListPage*>(); }
  ZDisconnectedPage* Disconnected() { return Window()->findChild<ZDisconnectedPage*>(); }
  void CheckRoundTrips();
  void CheckSelectorWithTwoDevices(ZCombUI* selector, const std::string& shot);
};

TEST_F(DevicePagesWorldTest, SimulatedTabletThroughTheDevicePages) {
  for (int skin : {0, 1}) {
    SCOPED_TRACE(skin);
    const std::string suffix = skin == 0 ? "_light" : "_dark";
    std::filesystem::remove(DataDir() / "Setting.json");  // the skin is written only into a new one
    ASSERT_TRUE(StartPanel(skin));
    Window()->resize(1000, 670);
    Window()->show();
    ASSERT_TRUE(WaitBus(QStringLiteral("DriverHasOpen"))) << DriverLog();
    EXPECT_EQ(Window()->CurrentPage(), kPageDisconnected);
    EXPECT_TRUE(Shoot(Window(), "device_disconnected_page" + suffix));

    ASSERT_TRUE(PlugTablet("t1", "NORVI_DEV15")) << DriverLog();
    ASSERT_TRUE(PumpUntil([&] { return List()->CellCount() == 1; })) << DriverLog();
    EXPECT_TRUE(PumpUntil([&] { return Window()->CurrentPage() == kPageDevList; }));
    EXPECT_TRUE(Shoot(Window(), "device_list_page" + suffix));

    // Its cell opens its detail page, whose selector names it.
    auto* cell = List()->findChild<ZButton*>(QStringLiteral("ZDevListPage_ZButtonUI_DevCell"));
    ASSERT_TRUE(cell);
    QTest::mouseClick(cell, Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return Window()->CurrentPage() == kPageDevDetail; })) << DriverLog();
    auto* selector = Detail()->findChild<ZCombUI*>(QStringLiteral("ZDevDetailPage_ZCombUI_DevList"));
    DeviceInfo info;
    GetCurrentDeviceInfo(info);
    EXPECT_EQ(selector->text, info.DisplayName());
    EXPECT_FALSE(info.DisplayName().isEmpty());

    if (skin == 0) CheckRoundTrips();
    SelectOptionByName(Detail(), QStringLiteral("Btn_Dev"), true, true);
    PumpEvents(50);
    if (Detail()->IsNewDevTipVisible()) EXPECT_TRUE(Shoot(Window(), "device_detail_tip" + suffix));
    Detail()->HideNewDevTip();
    PumpEvents(50);
    EXPECT_TRUE(Shoot(Window(), "device_detail_page" + suffix));
    // One device: the selector does not open.
    QTest::mouseClick(selector, Qt::LeftButton);
    PumpEvents(20);
    EXPECT_FALSE(selector->IsDropDownVisible());
    if (skin == 1) CheckSelectorWithTwoDevices(selector, "device_detail_selector" + suffix);

    // The tablet goes: the disconnected page returns.
    if (skin == 0) {
      ASSERT_TRUE(UnplugTablet("t1"));
      EXPECT_TRUE(PumpUntil([&] { return Window()->CurrentPage() == kPageDisconnected; })) << DriverLog();
      EXPECT_EQ(List()->CellCount(), 0);
    }
    StopPanel();
  }
}

// A second tablet: a click opens the selector's list (288 wide, as tall as both
// entries and the spacer); a click on a device makes it current. Unplugged, it
// leaves the list again.
void DevicePagesWorldTest::CheckSelectorWithTwoDevices(ZCombUI* selector, const std::string& shot) {
  ASSERT_TRUE(Sim("plug t2 NORVI_DEV15"));  // listed; the current device stays
  ZListUI* list = selector->GetList();
  ASSERT_TRUE(PumpUntil([&] { return selector->isEnabled() && list->GetItemCount() == 3; })) << DriverLog();
  // The new device is announced, and the notice goes by itself: the device picture is not left covered.
  ASSERT_TRUE(PumpUntil([&] { return Detail()->IsNewDevTipVisible(); }, 3000));
  EXPECT_TRUE(PumpUntil([&] { return !Detail()->IsNewDevTipVisible(); }, kNewDevTipShowMs + 2000));
  Detail()->HideNewDevTip();
  const QString first = GetCurrentUuid();
  auto choose = [&](bool other) {
    QTest::mouseClick(selector, Qt::LeftButton);
    PumpEvents(50);
    ASSERT_TRUE(selector->IsDropDownVisible());
    EXPECT_EQ(list->width(), 288);
    EXPECT_EQ(list->height(), std::min(list->GetContentHeight(), 550));
    EXPECT_GE(list->height(), 80 + 16 + 80);
    if (other) EXPECT_TRUE(Shoot(Window(), shot));
    ZControlUI* entry = nullptr;
    for (int i : {0, 2})
      if (auto* e = qobject_cast<ZControlUI*>(list->GetItem(i));
          e && (e->GetUserString(QStringLiteral("UUID")) == first) != other)
        entry = e;
    ASSERT_TRUE(entry && entry->isVisible());
    const QString uuid = entry->GetUserString(QStringLiteral("UUID"));
    QTest::mouseClick(entry, Qt::LeftButton);
    EXPECT_TRUE(PumpUntil([&] { return GetCurrentUuid() == uuid && list->GetItemCount() == 3; })) << DriverLog();
    EXPECT_FALSE(selector->IsDropDownVisible());
  };
  choose(true);
  choose(false);
  // The second goes: the selector names the one left and does not open.
  ASSERT_TRUE(Sim("unplug t2"));
  EXPECT_TRUE(PumpUntil([&] { return !selector->isEnabled() && list->GetItemCount() == 1; })) << DriverLog();
  EXPECT_EQ(GetCurrentUuid(), first);
}

// The battery query, the application row and the pen list against Penhost.
void DevicePagesWorldTest::CheckRoundTrips() {
    // The battery query reaches Penhost, which answers with the level.
    ASSERT_TRUE(Sim("set t1 battery=60"));
    const int powers = m_Bus->Count(QStringLiteral("PowerInfo"));
    Detail()->OnTimeOut_PowerQuery();
    EXPECT_TRUE(WaitBus(QStringLiteral("PowerInfo"), powers + 1)) << DriverLog();

    // An application added through the picker becomes current; deleting it returns to all programs.
    ZAppListDlg::GetInstance(m_Desktop, *Window(), nullptr)->SetChosenPath(QStringLiteral("/usr/bin/krita"));
    PostCmdMsg(QStringLiteral("ZAppListDlg_OK"), CmdMsgParam{});
    ASSERT_TRUE(WaitBus(QStringLiteral("AddOneNewApp"))) << DriverLog();
    PumpEvents(50);
    QStringList apps;
    GetCurrentApps(apps);
    EXPECT_EQ(apps, QStringList{QStringLiteral("/usr/bin/krita")});
    EXPECT_EQ(GetCurrentAppPathOfDlg(GetCurrentAppPathRef()), "/usr/bin/krita");
    const Json::Value stored = EKeyDocument();
    EXPECT_TRUE(StoreHasApp(stored, "NORVI_DEV15", "/usr/bin/krita"));
    QTimer::singleShot(0, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dlg = qobject_cast<ZMsgDlg*>(w); dlg && dlg->isVisible()) dlg->OnClicked(dlg->okButton);
    });
    Detail()->DeleteApp(QStringLiteral("/usr/bin/krita"));
    PumpEvents(50);
    GetCurrentApps(apps);
    EXPECT_TRUE(apps.isEmpty());
    EXPECT_FALSE(StoreHasApp(EKeyDocument(), "NORVI_DEV15", "/usr/bin/krita"));
    EXPECT_TRUE(GetCurrentAppPathRef().isEmpty());

    // A pen Penhost has not seen (an id above 250) joins the list and becomes current in Penhost.
    ASSERT_TRUE(PenReady()) << DriverLog();
    ASSERT_TRUE(Sim("pen t1 x=2000 y=2000 p=0 penid=253"));
    ASSERT_TRUE(WaitBus(QStringLiteral("PenChanged"))) << DriverLog();
    DeviceInfo current;
    GetCurrentDeviceInfo(current);
    EXPECT_EQ(m_Bus->Of(QStringLiteral("PenChanged")).back().param["UUID"].asString(), current.uuid.toStdString())
        << "the notice names the device by its key";
    ASSERT_TRUE(PumpUntil([&] {
      auto* pen = Detail()->findChild<ZOptionUI*>(QStringLiteral("ZOptionUI_PenItem_253"));
      return pen && pen->IsVisible() && pen->IsSelected();
    })) << DriverLog();
    EXPECT_EQ(GetCurrentPenId(), 253);
    EXPECT_EQ(Detail()->CurrentTab(), kTabPen);
}

// What the main window places, in the composed program: the editors, the
// pop-ups, the picker and the guide in its frame, the drop-downs in it, the
// dial indicator (the cursor off every display) and a keyboard never moved on
// its screen; precise mode disables it while shown.
TEST_F(DevicePagesWorldTest, WindowsPlacedByTheMainWindow) {
  ASSERT_TRUE(StartPanel());
  QWidget* main = Window();
  Window()->resize(1000, 670);
  Window()->show();
  ASSERT_TRUE(PlugTablet("t1", "NORVI_DEV15")) << DriverLog();
  ASSERT_TRUE(PumpUntil([&] { return List()->CellCount() == 1; })) << DriverLog();
  QTest::mouseClick(List()->findChild<ZButton*>(QStringLiteral("ZDevListPage_ZButtonUI_DevCell")), Qt::LeftButton);
  ASSERT_TRUE(PumpUntil([&] { return Window()->CurrentPage() == kPageDevDetail; })) << DriverLog();
  PumpEvents(50);

  // Floating in the frame.
  auto floating = [&](QWidget* w, const std::string& name) {
    ASSERT_TRUE(w) << name;
    PumpEvents(20);
    EXPECT_TRUE(InsideWindow(w, main)) << name;
    EXPECT_TRUE(Shoot(main, "owner_" + name));
    w->hide();
  };
  sKeyFunc rec;
  rec.EKFunc = kFuncCombo;
  ZKeySettingPage::GetInstance()->ShowPanel(rec, kKeySourceExpressKey, kKeyPlaceExpressKey);
  floating(ZKeySettingPage::GetInstance(), "key_editor");
  ZKeySettingPage::GetInstance()->OnCancel();
  ZDialSettingPage::GetInstance()->ShowPanel(false);
  floating(ZDialSettingPage::GetInstance(), "dial_editor");
  ZDialSettingPage::GetInstance()->OnCancel();
  QTest::mouseClick(Detail()->findChild<ZButton*>(QStringLiteral("ZButtonUI_AddApp")), Qt::LeftButton);
  floating(Window()->findChild<ZAppListDlg*>(), "app_picker");
  QTest::mouseClick(Detail()->findChild<ZButton*>(QStringLiteral("ZButtonUI_DevSetting")), Qt::LeftButton);
  floating(ZDevSettingPage::Existing(), "device_settings");
  ZSeniorSettingPage::Existing()->ShowPage();
  floating(ZSeniorSettingPage::Existing(), "advanced_settings");
  Window()->ShowGuidPage();
  GuidPage* guide = GuidPage::Existing();
  ASSERT_TRUE(guide);
  EXPECT_EQ(guide->size(), main->size());
  floating(guide, "guide");

  // Drop-downs open in the main window.
  auto dropDown = [&](const char* combo, const std::string& name) {
    auto* c = Window()->findChild<ZCombUI*>(QLatin1String(combo));
    ASSERT_TRUE(c) << combo;
    c->ShowDropDown(true);
    PumpEvents(20);
    EXPECT_EQ(c->GetList()->parentWidget(), main) << combo;
    EXPECT_TRUE(Shoot(main, "owner_" + name));
    c->ShowDropDown(false);
  };
  dropDown("ZDevDetailPage_ZCombUI_DevList", "device_selector_open");
  SelectOptionByName(Detail(), QStringLiteral("Btn_Area"), true, true);
  PumpEvents(50);
  dropDown("ZCombUI_AreaModel", "area_model_open");
  SelectOptionByName(Detail(), QStringLiteral("Btn_Dev"), true, true);
  Window()->ShowSettingPage(true);
  PumpEvents(50);  // the page fills its choices
  Window()->findChild<ZBoxUI*>(QStringLiteral("ZSysSettingPage_ZVBoxUI_Content"))->SetVScrollPos(10000);
  PumpEvents(20);
  dropDown("ZSysSettingPage_ZCombUI_Language", "language_open");
  Window()->ShowSettingPage(false);

  // On the main window's screen: the dial indicator with the cursor off every display...
  QScreen* screen = main->screen();
  ASSERT_TRUE(screen);
  QCursor::setPos(-10000, -10000);
  Json::Value down(Json::objectValue);
  down["UUID"] = GetCurrentUuid().toStdString();
  down["appPath"] = "";
  down["mkeyNum"] = 0;
  down["show"] = true;
  CmdMsgParam param;
  param.jsParam = down;
  PostCmdMsg(QLatin1String(msg::MuxKeyDown), param);
  ZMuxFuncIndexWnd* indicator = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (indicator = ZMuxFuncIndexWnd::Existing()) && indicator->isVisible(); }));
  EXPECT_EQ(indicator->geometry().center(), screen->geometry().center());
  EXPECT_TRUE(SaveScreen(DesktopPicture(main), "owner_dial_indicator"));
  indicator->HideIndicator();

  // ...and a keyboard the management page shows before it was ever moved.
  const QString model = GetCurrentModelCode();
  if (GetVKeyBoardList(model).empty()) AddVKeyBoard(model, kVKeyLayoutHList);
  const QString guid = GetVKeyBoardList(model).front()->GUID;
  ZVKeyBoardMngPage* keyboards = ZVKeyBoardMngPage::Instance();
  ASSERT_TRUE(keyboards);
  keyboards->RefreshVKeyBoardList(guid);
  keyboards->OnSizeChanged(nullptr, FindVKeyBoard(model, guid)->Size);
  ZVKeyBoardWnd* keyboard = ZVKeyBoardWnd::FindWnd(model, guid);
  ASSERT_TRUE(keyboard && keyboard->isVisible());
  EXPECT_EQ(keyboard->pos(), screen->availableGeometry().topLeft());
  EXPECT_TRUE(SaveScreen(DesktopPicture(main), "owner_keyboard"));
  ZVKeyBoardWnd::HideAllWnds();

  // Precise mode disables the main window while shown.
  QCursor::setPos(screen->geometry().center());
  Json::Value precise(Json::objectValue);
  precise["PreciseV"] = 3;
  precise["UUID"] = GetCurrentUuid().toStdString();
  param.jsParam = precise;
  PostCmdMsg(QLatin1String(msg::PreciseMode), param);
  ASSERT_TRUE(PumpUntil([&] { return ZPreciseModeWnd::Existing() && ZPreciseModeWnd::Existing()->isVisible(); }));
  EXPECT_FALSE(main->isEnabled());
  EXPECT_TRUE(SaveScreen(DesktopPicture(main), "owner_precise_mode"));
  PostCmdMsg(QLatin1String(msg::PreciseMode), param);
  EXPECT_TRUE(PumpUntil([&] { return !ZPreciseModeWnd::Existing()->isVisible(); }));
  EXPECT_TRUE(main->isEnabled());
}

}  // namespace
}  // namespace penpanel::testing
