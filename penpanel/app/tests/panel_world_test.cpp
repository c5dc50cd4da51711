// The in-process Penpanel world itself: the real penhost comes up, a simulated
// tablet becomes the current device and the pen reaches the desktop.

#include "penpanel/app/tests/panel_world.h"

#include "penpanel/app/main_window.h"
#include "penpanel/driverlink/current_device.h"
#include "penpanel/model/device_desc.h"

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
  ASSERT_TRUE(GetCurrentUuid().isEmpty());
  ASSERT_TRUE(StartPanel());
  EXPECT_TRUE(WaitBus(QStringLiteral("DevConnected"), 2)) << DriverLog();
  EXPECT_TRUE(PumpUntil([&] { return !GetCurrentUuid().isEmpty(); }));
}

}  // namespace
}  // namespace penpanel::testing
