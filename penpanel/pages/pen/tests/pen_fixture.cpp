/*
 * Prepares a simulated device and a known pressure curve for each test, and empties the bus
 * recorder after each setup step so that a test sees just the messages it causes itself.
 */
#include "penpanel/pages/pen/tests/pen_fixture.h"

#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_desc.h"


namespace penpanel::testing {

void PenTest::SetUp() {
  AppTest::SetUp();
  UseDevice(QStringLiteral("NORVI_DEV07"), 8191);
  PumpEvents();
  m_Bus->records.clear();
}

void PenTest::UseDevice(const QString& model, int maxP, int penId) {
  DeviceInfo info;
  info.uuid = "dev-" + model;
  info.modelCode = model;
  info.maxX = 50800;
  info.maxY = 31750;
  info.maxP = maxP;
  info.penId = penId;
  sTabletCfg caps;
  // For a model without a description penType keeps its default.
  if (GetDevCfg(model, caps)) info.penType = caps.penModel;  // what Penhost reports as "sPenType"
  SetCurrentDeviceInfo(info);
  SetCurrentPenId(penId, false);
}

std::vector<int32_t> PenTest::StoredCurve() {
  PenCfg cfg;
  EXPECT_TRUE(LoadPenCfg(cfg));
  return {cfg.Ctr0X, cfg.Ctr0Y, cfg.Ctr1X, cfg.Ctr1Y, cfg.Ctr2X, cfg.Ctr2Y};
}

void PenTest::StoreCurve(const std::vector<int32_t>& c) {
  PenCfg cfg;
  // Loading first keeps the other settings when the curve is saved back. The vector must hold six
  // values.
  LoadPenCfg(cfg);
  cfg.Ctr0X = c[0], cfg.Ctr0Y = c[1], cfg.Ctr1X = c[2], cfg.Ctr1Y = c[3], cfg.Ctr2X = c[4], cfg.Ctr2Y = c[5];
  ASSERT_TRUE(SavePenCfg(cfg));
  PumpEvents();
  m_Bus->records.clear();
}

}  // namespace penpanel::testing
