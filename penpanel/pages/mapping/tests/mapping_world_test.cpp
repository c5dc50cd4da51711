// The work-area page and the calibration dialog against the real Penhost:
// area and mapping edits move where a simulated pen lands on the desktop,
// and nine taps on the simulated tablet store the correction.

#include "penpanel/app/tests/test_services.h"
#include "penpanel/app/tests/panel_world.h"

#include "penpanel/app/main_window.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/pages/mapping/screen_calibrate_dlg.h"
#include "penpanel/pages/mapping/screen_mapping_ui.h"
#include "penpanel/pages/mapping/work_area_page.h"
#include "penpanel/widgets/comb_ui.h"
#include "penpanel/widgets/edit_ui.h"
#include "penpanel/widgets/list_ui.h"

#include <json/reader.h>

#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <fstream>
#include <sstream>

namespace penpanel::testing {
namespace {

class MappingWorldTest : public PanelWorld {
 protected:
  void TearDown() override {
    m_Page.reset();
    PanelWorld::TearDown();
  }
  // Hovers the pen at tablet fractions until Penhost puts it out at the
  // expected desktop point (a reloaded configuration takes a moment).
  bool PenLandsAt(double fx, double fy, int ex, int ey) {
    const DeviceInfo dev = CurrentDevice();
    const std::string at = " x=" + std::to_string(int(dev.maxX * fx)) + " y=" + std::to_string(int(dev.maxY * fy));
    return PumpUntil([&] {
      Sim("pen t1" + at + " p=0");
      PumpEvents(30);
      const std::vector<Json::Value> all = Injected("pointer");
      if (all.empty()) return false;
      m_Last = QPoint(all.back()["x"].asInt(), all.back()["y"].asInt());
      return std::abs(m_Last.x() - ex) <= 2 && std::abs(m_Last.y() - ey) <= 2;
    });
  }
  void TypeInto(const char* box, const char* text) {
    QLineEdit* e = m_Page->findChild<ZEditUI*>(QLatin1String(box))->GetEditor();
    e->selectAll();
    QTest::keyClicks(e, QString::fromLatin1(text));
    PumpEvents();
  }
  void Drag(QWidget* w, QPoint from, QPoint to) {
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 4; ++i) {
      QMouseEvent move(QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton, Qt::LeftButton, {});
      QCoreApplication::sendEvent(w, &move);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    PumpEvents();
  }
  Json::Value StoredSection() const {
    std::ifstream in(DataDir() / "EKeySetting.dt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    Json::Value doc;
    std::string text = s.str();
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    Json::Reader().parse(text, doc);
    return doc[kWorldModel];
  }

  std::unique_ptr<ZWorkAreaPage> m_Page;
  QPoint m_Last;
};

TEST_F(MappingWorldTest, AreaAndMappingEditsMoveThePenAndNineTapsCalibrate) {
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PlugTablet()) << DriverLog();
  ASSERT_TRUE(PenReady()) << DriverLog();
  m_Page = std::make_unique<ZWorkAreaPage>(m_Desktop, Services().log, *Window());
  m_Page->resize(960, 600);
  m_Page->show();
  m_Page->OnCmdMsg(QStringLiteral("DevConnected"), {});
  PumpEvents();

  // The whole tablet on the whole 1920 x 1080 screen.
  EXPECT_TRUE(PenLandsAt(0.25, 0.5, 480, 540)) << m_Last.x() << "," << m_Last.y();

  // Custom area: the tablet's left half covers the screen.
  m_Page->findChild<ZCombUI*>(QStringLiteral("ZCombUI_AreaModel"))->SetCurSel(2, true);
  PumpEvents();
  TypeInto("ZEditUI_Right", "0.5");
  EXPECT_TRUE(PenLandsAt(0.25, 0.5, 960, 540)) << m_Last.x() << "," << m_Last.y();

  // The screen area's right edge dragged to the screen's middle in the preview.
  ZScreenMappingUI* preview = m_Page->GetMappingUI();
  const MapRect screen = preview->GetScreenAreaRect();
  const int y = (screen.top + screen.bottom) / 2;
  Drag(preview, QPoint(screen.right - 1, y), QPoint((screen.left + screen.right) / 2, y));
  ScreenMapCfg m;
  LoadScreenMapCfg(m);
  EXPECT_NEAR(m.ScreenMapAreaRight, 0.5f, 0.01f);
  EXPECT_TRUE(PenLandsAt(0.25, 0.5, 480, 540)) << m_Last.x() << "," << m_Last.y();

  // Calibration: nine taps where the targets lie on the tablet.
  const DeviceInfo dev = CurrentDevice();
  ZScreenCalibrateDlg* dlg = ZScreenCalibrateDlg::GetInstance(Services().log);
  dlg->StartCalibrate(0, 0, 0, 1919, 1079, dev.uuid);
  PumpEvents();
  const int64_t xs[3] = {dev.maxX / 12, dev.maxX / 2, 11 * int64_t(dev.maxX) / 12};
  const int64_t ys[3] = {static_cast<int64_t>(dev.maxY / 7.199999999999999), dev.maxY / 2,
                         static_cast<int64_t>(dev.maxY * 6.199999999999999 / 7.199999999999999)};
  for (int i = 0; i < 9; ++i) {
    const std::string at = " x=" + std::to_string(xs[i % 3]) + " y=" + std::to_string(ys[i / 3]);
    // The first tap can come before Penhost has taken the begin command.
    bool taken = false;
    for (int attempt = 0; attempt < 5 && !taken; ++attempt) {
      Sim("pen t1" + at + " p=0");
      Sim("pen t1" + at + " p=600");
      Sim("pen t1" + at + " p=0");
      taken = PumpUntil([&] { return dlg->GetNextIndex() > i || !dlg->isVisible(); }, 3000);
    }
    ASSERT_TRUE(taken) << "tap " << i << "\n" << DriverLog();
  }
  EXPECT_TRUE(PumpUntil([&] { return !dlg->isVisible(); }));
  Json::Value expect(Json::arrayValue);
  for (int v : {65536, 0, 0, 0, 65536, 0, 65536}) expect.append(v);
  EXPECT_TRUE(PumpUntil([&] { return StoredSection()["CalibrateParam"] == expect; }))
      << StoredSection()["CalibrateParam"].toStyledString();
  // Calibration mode is over: the pen drives the pointer again.
  EXPECT_TRUE(PenReady()) << DriverLog();
}

}  // namespace
}  // namespace penpanel::testing
