// The device pages in the whole Penpanel against the real Penhost and a
// simulated tablet: the tablet shows in the device list and selector, the
// application row and the pen list reach Penhost, and the disconnected page
// returns when it goes. Screenshots of the pages in both skins.

#include "penpanel/app/main_window.h"
#include "penpanel/app/tests/panel_world.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/driverlink/current_device.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/ekey_store.h"
#include "penpanel/pages/device/dev_detail_page.h"
#include "penpanel/pages/device/dev_list_page.h"
#include "penpanel/pages/device/disconnected_page.h"
#include "penpanel/pages/keywindows/app_list_dlg.h"
#include "penpanel/widgets/comb_ui.h"
#include "penpanel/widgets/msg_dlg.h"
#include "penpanel/widgets/list_ui.h"
#include "penpanel/widgets/option_ui.h"

#include <QApplication>
#include <filesystem>
#include <QTest>
#include <QTimer>

namespace penpanel::testing {
namespace {

bool StoreHasApp(const Json::Value& doc, const char* model, const std::string& path) {
  const Json::Value& apps = doc[model]["Apps"];
  if (!apps.isArray()) return false;
  for (const Json::Value& app : apps)
    if (app["AppPath"].isString() && app["AppPath"].asString() == path) return true;
  return false;
}

class DevicePagesWorldTest : public PanelWorld {
 protected:
  ZDevDetailPage* Detail() { return Window()->findChild<ZDevDetailPage*>(); }
  ZDevListPage* List() { return Window()->findChild<ZDevListPage*>(); }
  ZDisconnectedPage* Disconnected() { return Window()->findChild<ZDisconnectedPage*>(); }
  void CheckRoundTrips();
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
    selector->ShowDropDown(true);
    PumpEvents(50);
    EXPECT_TRUE(Shoot(Window(), "device_detail_selector" + suffix));
    selector->ShowDropDown(false);

    // The tablet goes: the disconnected page returns.
    if (skin == 0) {
      ASSERT_TRUE(UnplugTablet("t1"));
      EXPECT_TRUE(PumpUntil([&] { return Window()->CurrentPage() == kPageDisconnected; })) << DriverLog();
      EXPECT_EQ(List()->CellCount(), 0);
    }
    StopPanel();
  }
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

}  // namespace
}  // namespace penpanel::testing
