// The dial indicator in the running Penpanel with the real penhost and a
// simulated tablet: the device's group key opens it on the dial's current
// group, a click on a ring sector stores that group as the dial's current one
// and Penhost turns the dial with the chosen group's function.
// A program of its own: Penhost reads a tablet's reports reliably only in the
// first world of a process.

#include "penpanel/app/tests/panel_world.h"

#include "penpanel/app/main_window.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/model/current_device.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/driverlink/mux_key_cfg.h"
#include "penpanel/pages/keywindows/dial_ui.h"
#include "penpanel/pages/keywindows/mux_func_index_wnd.h"
#include "penpanel/widgets/label_button.h"

#include <QTest>

namespace penpanel::testing {
namespace {

constexpr const char* kModel = "NORVI_DEV07";  // one dial
constexpr int kGroups = 4;
// Where a press lands in each quarter of the 360-pixel ring (its band runs
// from radius 84 to 180): top, right, bottom, left.
const QPoint kSectorPoints[kGroups] = {{180, 48}, {312, 180}, {180, 312}, {48, 180}};

class DialIndicatorWorld : public PanelWorld {
 protected:
  void TearDown() override {
    if (!GetCurrentUuid().isEmpty()) UnplugTablet();
    PanelWorld::TearDown();
  }

  // Express key 0 shows dial 0's groups; group g of dial 0 types letter 'A' + g clockwise.
  void Configure() {
    TabFuncCfg cfg;
    ASSERT_TRUE(LoadTabFuncCfgOf(kModel, QString(), cfg));
    sKeyFunc show;
    show.EKFunc = kFuncKeyGroupSwitch;
    show.mekIndex = 0;
    cfg.SetKeyFuncByName("HKey0", show);
    sMuxKeyCfg dial;
    cfg.GetDialCfg(MKeyName(0), dial);
    for (int g = 0; g < kGroups; ++g) {
      MuxKeyGroup& group = dial.GetOrAddGroup(g);
      group.CurMuxFuncClass = kMuxClassCustom;
      group.KeyR = {0, {static_cast<uint8_t>('A' + g)}};
      group.KeyL = {0, {static_cast<uint8_t>('Q' + g)}};
    }
    dial.CurGroupIndex = 0;
    cfg.SetDialCfg(MKeyName(0), dial);
    const int changes = m_Bus->Count(msg::UIConfigChanged);
    ASSERT_TRUE(SaveTabFuncCfgOf(kModel, QString(), cfg));
    PostUIConfigChanged(true);
    ASSERT_TRUE(WaitBus(msg::UIConfigChanged, changes + 1));
    ASSERT_TRUE(DriverCaughtUp()) << DriverLog();
  }

  static int StoredGroup() {
    TabFuncCfg cfg;
    sMuxKeyCfg dial;
    if (!LoadTabFuncCfgOf(kModel, QString(), cfg) || !cfg.GetDialCfg(MKeyName(0), dial)) return -1;
    return dial.CurGroupIndex;
  }

  // A clockwise step of dial 0 (reported as dial 1) until `want` is typed.
  bool TurnTypes(const std::string& want) {
    for (int attempt = 0; attempt < 20; ++attempt) {
      const size_t from = InputCount();
      if (!Sim("dial t1 1 1")) return false;
      if (PumpUntil([&] { return InputText(from).find(want) != std::string::npos; }, 1000)) return true;
    }
    return false;
  }
};

TEST_F(DialIndicatorWorld, ClickOnASectorMakesItsGroupCurrentForTheDriver) {
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PlugTablet("t1", kModel)) << DriverLog();
  ASSERT_NO_FATAL_FAILURE(Configure());
  ASSERT_TRUE(PenReady()) << DriverLog();
  ASSERT_TRUE(TurnTypes("K41")) << "group 0 types A: " << InputText() << DriverLog();

  ZMuxFuncIndexWnd* indicator = ZMuxFuncIndexWnd::Existing();
  ASSERT_TRUE(indicator) << "made with the device detail page";
  Sim("keys t1 0x1");
  Sim("keys t1 0x0");
  ASSERT_TRUE(WaitBus(msg::MuxKeyDown)) << DriverLog();
  ASSERT_TRUE(PumpUntil([&] { return indicator->isVisible(); }));
  ZDialUI* ring = indicator->Ring();
  ASSERT_TRUE(ring);
  EXPECT_EQ(ring->size(), QSize(360, 360));
  EXPECT_TRUE(Shoot(indicator, "keywindows_dial_indicator_light"));

  // The bottom sector is group 2.
  const int changes = m_Bus->Count(msg::UIConfigChanged);
  QTest::mouseClick(ring, Qt::LeftButton, {}, kSectorPoints[2]);
  EXPECT_EQ(StoredGroup(), 2) << "written to EKeySetting.dt at the click";
  ASSERT_TRUE(WaitBus(msg::UIConfigChanged, changes + 1));
  EXPECT_TRUE(Shoot(indicator, "keywindows_dial_indicator_clicked_light"));
  // Hidden by the second tick after the click, which also ends the driver's group switching.
  ASSERT_TRUE(PumpUntil([&] { return !indicator->isVisible(); }, 3500));
  ASSERT_TRUE(DriverCaughtUp()) << DriverLog();
  EXPECT_TRUE(TurnTypes("K43")) << "group 2 types C: " << InputText() << DriverLog();
  EXPECT_EQ(StoredGroup(), 2);
}

}  // namespace
}  // namespace penpanel::testing
