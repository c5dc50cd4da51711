// The pen tab in Penpanel with the real penhost and tablet-sim: a curve
// dragged on the pressure page changes the pressure of the next simulated
// stroke as the curve says, and a pen button function set on the button page
// runs on the next press of that button.

#include "foundation/pressure_curve.h"
#include "penpanel/app/tests/test_services.h"
#include "penpanel/app/main_window.h"
#include "penpanel/app/tests/panel_world.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/pen_cfg.h"
#include "penpanel/pages/device/dev_detail_page.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/pages/pen/digital_pen_page.h"
#include "penpanel/pages/pen/pen_shortcut_page.h"
#include "penpanel/pages/pen/pressure_control_ui.h"
#include "penpanel/pages/pen/pressure_page.h"
#include "penpanel/pages/pen/tests/pen_input.h"
#include "penpanel/shell/input_hook.h"
#include "penpanel/widgets/control_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/option_ui.h"

#include <QElapsedTimer>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace penpanel::testing {
namespace {

constexpr int kRaw = 2000;  // the simulated pen's raw pressure
constexpr int kPenId = 1;   // its layout has one programmable button, key 1
// The pen picture's barrel, below the cone and above its rounded end.
constexpr int kPenBarrelTop = 115;
constexpr int kPenBarrelBottomGap = 60;

int VmPressure(const Json::Value& vm) {
  const std::string hex = vm["report"].asString();
  if (hex.size() < 20) return -1;
  return std::stoi(hex.substr(16, 2), nullptr, 16) | (std::stoi(hex.substr(18, 2), nullptr, 16) << 8);
}

class PenWorld : public PanelWorld {
 protected:
  void SetUp() override {
    PanelWorld::SetUp();
    // No pointer injection: Penhost's virtual pen carries the pressure at full resolution.
    std::ofstream(SimDir() / "inject.json") << R"({"pointer": false})";
    std::ofstream(SimDir() / "services.json") << R"({"TabletInputService": true})";
  }
  // Plugs the tablet and brings pen 1 near it. Penhost reports the pen
  // ("PenChanged"); the device detail page, which is not part of this test,
  // makes it the current pen and posts "ReLoadPen": the test does that here.
  bool PlugWithPen() {
    if (!PlugTablet()) return false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kWorldLimitMs) {
      if (!Sim(PenCmd(0))) return false;
      PumpEvents(50);
      for (const BusRecord& r : m_Bus->Of(QStringLiteral("PenChanged"))) {
        if (r.param["PenID"].asInt() != kPenId) continue;
        SetCurrentPenId(kPenId, false);
        DispatchCmdMsg(QStringLiteral("ReLoadPen"), CmdMsgParam{});
        return true;
      }
    }
    return false;
  }
  std::string PenCmd(int pressure, int button = 0) {
    return "pen t1 x=20000 y=12500 p=" + std::to_string(pressure) + " button=" + std::to_string(button) +
           " penid=" + std::to_string(kPenId);
  }
  // Presses the simulated pen at kRaw until the virtual pen reports `want`;
  // the last pressure seen otherwise.
  int PressUntil(int want) {
    int seen = -1;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kWorldLimitMs) {
      const size_t before = Injected("vm").size();
      if (!Sim(PenCmd(kRaw))) break;
      if (PumpUntil([&] { return Injected("vm").size() > before; }, 1000)) {
        seen = VmPressure(Injected("vm").back());
        if (seen == want) break;
      }
    }
    return seen;
  }
  int Expected() {
    PenCfg cfg;
    EXPECT_TRUE(LoadPenCfg(cfg));
    const std::vector<foundation::ZCurvePoint> points = {
        {cfg.Ctr0X, cfg.Ctr0Y}, {cfg.Ctr1X, cfg.Ctr1Y}, {cfg.Ctr2X, cfg.Ctr2Y}};
    return static_cast<int>(foundation::BuildPressureTable(points, CurrentDevice().maxP)[kRaw]);
  }
};

TEST_F(PenWorld, DraggedCurveChangesTheNextStrokesPressure) {
  ASSERT_TRUE(StartPanel());
  ZDigitalPenPage page(Services().log, *Window());
  page.resize(1000, 580);
  page.show();
  ASSERT_TRUE(PlugWithPen()) << DriverLog();
  ASSERT_GT(CurrentDevice().maxP, kRaw);
  const int before = Expected();
  ASSERT_EQ(PressUntil(before), before) << DriverLog();

  // Drag P1 up and left: a softer curve.
  ZPressureControlUI* ui = page.GetShortcutPage()->GetPressurePage()->GetCurveControl();
  const QPoint p1 = ui->GetPixels().p[1];
  Press(ui, p1);
  Move(ui, QPoint(30, 40));
  Release(ui, QPoint(30, 40));
  PumpEvents();
  const int after = Expected();
  EXPECT_GT(after, before + 500);
  EXPECT_EQ(PressUntil(after), after) << DriverLog();
  ASSERT_TRUE(Sim(PenCmd(0)));
  Shoot(&page, "pen_page_world_dark");
}

TEST_F(PenWorld, PenButtonFunctionRunsOnTheNextPress) {
  ASSERT_TRUE(StartPanel());
  ZDigitalPenPage page(Services().log, *Window());
  page.resize(1000, 580);
  page.show();
  ASSERT_TRUE(PlugWithPen()) << DriverLog();
  ASSERT_TRUE(Sim(PenCmd(0)));
  ZPenShortcutPage* shortcut = page.GetShortcutPage();
  QList<ZOptionUI*> keys = shortcut->GetPictureHolder()->findChildren<ZOptionUI*>(kPenKeyOptionName);
  ASSERT_FALSE(keys.isEmpty());
  ZOptionUI* key = keys.front();
  EXPECT_EQ(key->tag, "HKey1");
  Press(key, QPoint(2, 2));
  ZKeySettingPage* editor = ZKeySettingPage::GetInstance();
  ASSERT_TRUE(editor->IsOpen());
  QString name, tag;
  int index = 0;
  sKeyFunc func;
  editor->GetKeyFunc(name, index, func, tag);
  sKeyFunc chosen;
  chosen.EKFunc = 1;
  chosen.Keys = {0x45};  // E
  editor->SetKeyFunc(name, index, chosen, tag);
  editor->OnOK();
  PumpEvents();

  // The first barrel button is the layout's key 1; its function runs at the press.
  const size_t from = InputCount();
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < kWorldLimitMs && InputText(from).find("K45u") == std::string::npos) {
    ASSERT_TRUE(Sim(PenCmd(0, 1)));
    ASSERT_TRUE(Sim(PenCmd(0, 0)));
    PumpEvents(100);
  }
  const std::string typed = InputText(from);
  ASSERT_NE(typed.find("K45u"), std::string::npos) << typed << DriverLog();
  EXPECT_EQ(typed.find("K45"), 0u) << typed;
}

// The pen tab as a user reaches it in the main window: the tablet's pen in
// the left column opens it with the pen's picture and button spots (both
// skins); a button's editor stores a keyboard function that the next press
// of that pen button types.
TEST_F(PenWorld, PenTabShowsThePenAndItsButtonsRunTheChosenFunction) {
  for (int skin : {0, 1}) {
    SCOPED_TRACE(skin);
    std::filesystem::remove(DataDir() / "Setting.json");  // the skin is written only into a new one
    ASSERT_TRUE(StartPanel(skin));
    Window()->resize(1000, 670);
    // A tablet of the high-pressure models that reports more than 8192 levels.
    const int connected = m_Bus->Count(QStringLiteral("DevConnected"));
    ASSERT_TRUE(Sim(std::string("plug t1 ") + kWorldModel + " maxp=16383"));
    ASSERT_TRUE(WaitBus(QStringLiteral("DevConnected"), connected + 1)) << DriverLog();
    ASSERT_TRUE(ShowDevicePage());
    const DeviceInfo dev = CurrentDevice();
    const int penId = GetLayoutPenId(dev.penType);  // the pen that comes with the tablet
    ASSERT_GT(penId, 0) << dev.penType.toStdString();
    ZOptionUI* entry = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
      entry = Window()->findChild<ZOptionUI*>(QStringLiteral("ZOptionUI_PenItem_%1").arg(penId));
      return entry && entry->isVisible();
    }));
    QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(entry->width() / 2, entry->height() / 2));
    auto* detail = Window()->findChild<ZDevDetailPage*>();
    ASSERT_TRUE(PumpUntil([&] { return detail->CurrentTab() == kTabPen; }));
    EXPECT_EQ(GetCurrentPenId(), penId);

    TabletLayout layout;
    ASSERT_TRUE(GetTabletLayoutRecForPen(penId, layout));
    auto* page = Window()->findChild<ZPenShortcutPage*>();
    ZControlUI* holder = page->GetPictureHolder();
    ASSERT_TRUE(holder->normalImage.image && !holder->normalImage.image->isNull());
    EXPECT_EQ(holder->size(), QSize(layout.width, layout.height));
    QList<ZOptionUI*> keys = holder->findChildren<ZOptionUI*>(kPenKeyOptionName);
    ASSERT_EQ(keys.size(), static_cast<int>(layout.hkeys.size()) - 1);
    for (ZOptionUI* key : keys) {
      EXPECT_TRUE(key->isVisible()) << key->tag.toStdString();
      EXPECT_TRUE(key->normalImage.image && key->width() > 0 && key->height() > 0) << key->tag.toStdString();
    }
    // The pen shows a spot only where a button can be clicked: along the barrel, the
    // picture differs from the body colour only under the buttons.
    const QImage& pen = *holder->normalImage.image;
    const int cx = pen.width() / 2;
    const auto scaleY = [&](int y) { return y * pen.height() / layout.height; };
    const QRgb body = pen.pixel(cx, scaleY(kPenBarrelTop));
    for (int y = kPenBarrelTop; y < layout.height - kPenBarrelBottomGap; ++y) {
      if (pen.pixel(cx, scaleY(y)) == body) continue;
      bool underButton = false;
      for (ZOptionUI* key : keys) underButton |= key->geometry().contains(layout.width / 2, y);
      EXPECT_TRUE(underButton) << "a spot at y " << y << " that no button covers";
      if (!underButton) break;
    }
    EXPECT_EQ(page->GetPressurePage()->GetMaxLabel()->text, "8191+");
    PumpEvents(50);
    EXPECT_TRUE(Shoot(Window(), std::string("pen_tab_world") + (skin == 0 ? "_light" : "_dark")));

    if (skin == 0) {
      // The first programmable button, found again (every reload rebuilds the buttons): a click opens its editor.
      ZOptionUI* key = nullptr;
      for (ZOptionUI* k : holder->findChildren<ZOptionUI*>(kPenKeyOptionName))
        if (k->tag == QLatin1String("HKey1")) key = k;
      ASSERT_TRUE(key);
      QTest::mouseClick(key, Qt::LeftButton, {}, QPoint(key->width() / 2, key->height() / 2));
      ZKeySettingPage* editor = ZKeySettingPage::GetInstance();
      ASSERT_TRUE(PumpUntil([&] { return editor->IsOpen() && editor->isVisible(); }));
      auto* keyboard = editor->findChild<ZOptionUI*>(QStringLiteral("ZKeySettingPage_COptionUI_KeyBordPage"));
      ASSERT_TRUE(keyboard);
      QTest::mouseClick(keyboard, Qt::LeftButton, {}, QPoint(keyboard->width() / 2, keyboard->height() / 2));
      ASSERT_TRUE(keyboard->IsSelected());
      auto* clear = editor->findChild<ZButton*>(QStringLiteral("ZKeySettingPage_ButtonUI_ClearKeys"));
      ASSERT_TRUE(clear && clear->isVisible());
      QTest::mouseClick(clear, Qt::LeftButton, {}, QPoint(clear->width() / 2, clear->height() / 2));
      // What the keyboard hook hands over: Q pressed and released.
      editor->OnHookKey(WM_KEYDOWN, 0x51);
      editor->OnHookKey(WM_KEYUP, 0x51);
      const int changes = m_Bus->Count(QStringLiteral("UIConfigChanged"));
      QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(10, 10));  // a press outside confirms
      ASSERT_TRUE(PumpUntil([&] { return !editor->isVisible(); }));
      PumpEvents();
      sKeyFunc stored;
      ReadPenKeyFunc(QStringLiteral("HKey1"), stored);
      EXPECT_EQ(stored.EKFunc, 1u);
      EXPECT_EQ(stored.Keys, std::vector<int32_t>{0x51});

      // The next press of that pen button types Q, once Penhost took up the saved configuration.
      ASSERT_TRUE(WaitBus(QStringLiteral("UIConfigChanged"), changes + 1));
      ASSERT_TRUE(DriverCaughtUp()) << DriverLog();
      const std::string up = "pen t1 x=20000 y=12500 p=0 button=0 penid=" + std::to_string(penId);
      const std::string down = "pen t1 x=20000 y=12500 p=0 button=1 penid=" + std::to_string(penId);
      const size_t from = InputCount();
      QElapsedTimer clock;
      clock.start();
      while (clock.elapsed() < kWorldLimitMs && InputText(from).find("K51u") == std::string::npos) {
        ASSERT_TRUE(Sim(down));
        ASSERT_TRUE(Sim(up));
        PumpEvents(100);
      }
      EXPECT_NE(InputText(from).find("K51u"), std::string::npos) << InputText(from) << DriverLog();
      EXPECT_EQ(InputText(from).find("K45"), std::string::npos) << "only the new function runs";
      ASSERT_TRUE(UnplugTablet());
    }
    StopPanel();
  }
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Penhost reports the device; its broken curve is repaired in the store and
// Penhost is told to reload the device's configuration.
TEST_F(PenWorld, ReportedDeviceGetsItsBrokenCurveRepaired) {
  ASSERT_TRUE(StartPanel());
  ZDigitalPenPage page(Services().log, *Window());
  ASSERT_TRUE(PlugTablet()) << DriverLog();
  const QString uuid = GetCurrentUuid();
  DeviceInfo dev;
  ASSERT_TRUE(GetDeviceInfo(uuid, dev));
  PenCfg cfg;
  ASSERT_TRUE(LoadPenCfgOf(dev.modelCode, dev.penId, QString(), cfg));
  cfg.Ctr1X = cfg.Ctr1Y = 0;
  ASSERT_TRUE(SavePenCfgOf(dev.modelCode, dev.penId, QString(), cfg));
  const std::string reload = "\"cmd\" : 4";
  const size_t before = Count(DriverLog(), reload);
  Json::Value param(Json::objectValue);
  param["UUID"] = uuid.toStdString();
  CmdMsgParam p;
  p.jsParam = param;
  DispatchCmdMsg(QStringLiteral("CheckDevCfg"), p);
  ASSERT_TRUE(LoadPenCfgOf(dev.modelCode, dev.penId, QString(), cfg));
  const int m = dev.maxP > 0 ? dev.maxP : 8191;
  EXPECT_EQ(std::vector<int32_t>({cfg.Ctr0X, cfg.Ctr0Y, cfg.Ctr1X, cfg.Ctr1Y, cfg.Ctr2X, cfg.Ctr2Y}),
            std::vector<int32_t>({int(m * 0.02), int(m * 0.02), int(m * 0.4), int(m * 0.4), int(m * 0.7), int(m * 0.7)}));
  EXPECT_TRUE(PumpUntil([&] { return Count(DriverLog(), reload) > before; })) << DriverLog();
}

}  // namespace
}  // namespace penpanel::testing
