// The in-process Penpanel world itself: the real penhost comes up, a simulated
// tablet becomes the current device and the pen reaches the desktop; and the
// tray menu in the colours of each skin.

#include "penpanel/app/tests/panel_world.h"

#include "penpanel/app/main_window.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/base/color_table.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace penpanel::testing {
namespace {

class PanelWorldTest : public PanelWorld {};

TEST_F(PanelWorldTest, TabletBecomesCurrentAndPenReachesDesktop) {
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(WaitBus(QStringLiteral("DriverHasOpen"))) << DriverLog();
  ASSERT_TRUE(PlugTablet()) << DriverLog();
  DeviceInfo info;
  GetCurrentDeviceInfo(info);
  EXPECT_EQ(info.modelCode.toStdString(), kWorldModel);
  EXPECT_TRUE(PumpUntil([&] { return Window()->CurrentPage() != kPageDisconnected; }));
  EXPECT_TRUE(PenReady()) << DriverLog();
  ASSERT_TRUE(UnplugTablet());
  EXPECT_TRUE(PumpUntil([&] { return Window()->CurrentPage() == kPageDisconnected; }));
}

TEST_F(PanelWorldTest, RestartKeepsTheDataFolder) {
  ASSERT_TRUE(StartPanel(1));
  ASSERT_TRUE(PlugTablet());
  StopPanel();
  EXPECT_TRUE(std::filesystem::exists(DataDir() / "EKeySetting.dt"));
  ASSERT_TRUE(StartPanel());
  // A new start remembers no current device: the tablet arrives again.
  ASSERT_TRUE(GetCurrentUuid().isEmpty());
  EXPECT_TRUE(WaitBus(QStringLiteral("DevConnected"), 2)) << DriverLog();
  EXPECT_TRUE(PumpUntil([&] { return !GetCurrentUuid().isEmpty(); }));
}

class TrayMenuLook : public PanelWorld, public ::testing::WithParamInterface<int> {};

TEST_P(TrayMenuLook, TheTrayMenuTakesTheSkinsColours) {
  const int skin = GetParam();
  ASSERT_TRUE(StartPanel(skin));
  QMenu* menu = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMenu*>(w))
      for (QAction* a : m->actions())
        if (a->objectName() == QLatin1String(kTrayItemClose)) menu = m;
  ASSERT_TRUE(menu) << "the tray's menu";
  menu->popup(QPoint(200, 200));
  PumpEvents(50);
  const QImage shot = menu->grab().toImage();
  const QColor back = QColor::fromRgb(Colors().MainWindow_BkColor);
  // Beside the item's text, inside the border.
  const QColor seen = shot.pixelColor(4, shot.height() / 2);
  EXPECT_EQ(seen.name().toStdString(), back.name().toStdString()) << "skin " << skin;
  if (skin == 1) EXPECT_LT(seen.lightness(), 100) << "a dark skin's menu is dark";
  EXPECT_TRUE(Shoot(menu, std::string("tray_menu_") + (skin ? "dark" : "light")));
  menu->hide();
}

INSTANTIATE_TEST_SUITE_P(Skins, TrayMenuLook, ::testing::Values(0, 1));

}  // namespace
}  // namespace penpanel::testing
