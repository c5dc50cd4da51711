// The configuration functions of the current device: the figures of the
// mapping, pressure and calibration computations, and what a save tells.

#include "foundation/json_helpers.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/driverlink/tests/link_fixture.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace penpanel {
namespace {

using testing::LinkTest;

class ConfigFuncs : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    UseDevice("NORVI_DEV07");
    testing::PumpEvents();
    m_Bus->records.clear();
  }
};

TEST_F(ConfigFuncs, ProportionalAreaIsCentredAndAsLargeAsItCanBe) {
  struct Row {
    int rotate;
    float left, right, top, bottom;
  } rows[] = {{0, 0.0f, 1.0f, 0.05f, 0.95f}, {90, 0.3242f, 0.6758f, 0.0f, 1.0f}, {180, 0.0f, 1.0f, 0.05f, 0.95f}};
  for (const Row& r : rows) {
    ScreenMapCfg m;
    m.RotateAngle = r.rotate;
    FitTabletAreaToScreen(m, 1920, 1080, 50800, 31750);
    EXPECT_NEAR(m.Left, r.left, 1e-4) << r.rotate;
    EXPECT_NEAR(m.Right, r.right, 1e-4) << r.rotate;
    EXPECT_NEAR(m.Top, r.top, 1e-4) << r.rotate;
    EXPECT_NEAR(m.Bottom, r.bottom, 1e-4) << r.rotate;
  }
  ScreenMapCfg degenerate;
  FitTabletAreaToScreen(degenerate, 0, 0, 0, 0);  // nothing divides by zero
  EXPECT_TRUE(std::isfinite(degenerate.Left) && std::isfinite(degenerate.Top));
}

TEST_F(ConfigFuncs, PressureCurveFigures) {
  UseDevice("NORVI_DEV07", 50800, 31750, 0);  // no maximum pressure: 8191
  ASSERT_TRUE(ResetPressureCurve());
  PenCfg pen;
  LoadPenCfg(pen);
  EXPECT_EQ(std::vector<int>({pen.Ctr0X, pen.Ctr0Y, pen.Ctr1X, pen.Ctr1Y, pen.Ctr2X, pen.Ctr2Y}),
            std::vector<int>({245, 245, 3276, 3276, 5733, 5733}));
  ASSERT_TRUE(SetPressureCurve(200, 100, 10, 10, 100, 50, 190, 90));
  LoadPenCfg(pen);
  EXPECT_EQ(std::vector<int>({pen.Ctr0X, pen.Ctr0Y, pen.Ctr1X, pen.Ctr1Y, pen.Ctr2X, pen.Ctr2Y}),
            std::vector<int>({409, 819, 4095, 4095, 7781, 7371}));
  EXPECT_FALSE(SetPressureCurve(0, 100, 1, 1, 1, 1, 1, 1));
}

std::vector<CalibrationPoint> Targets(int64_t dx, int64_t dy) {
  std::vector<CalibrationPoint> p;
  for (int64_t y : {4409, 15875, 27340})
    for (int64_t x : {4233, 25400, 46566}) p.push_back({x + dx, y + dy});
  return p;
}

TEST_F(ConfigFuncs, CalibrationFitsRoundsAndRefusesDegenerateTaps) {
  using V = std::vector<int32_t>;
  EXPECT_EQ(ComputeCalibration(50800, 31750, 0, Targets(0, 0)), V({65536, 0, 0, 0, 65536, 0, 65536}));
  EXPECT_EQ(ComputeCalibration(50800, 31750, 0, Targets(100, 0)), V({65536, 0, -6553600, 0, 65536, 0, 65536}));
  // Rotated by 180: the taps come in the reverse order.
  std::vector<CalibrationPoint> reversed = Targets(0, 0);
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(ComputeCalibration(50800, 31750, 180, reversed), V({65536, 0, 0, 0, 65536, 0, 65536}));

  std::vector<CalibrationPoint> line;
  for (int i = 0; i < 9; ++i) line.push_back({1000 + i * 100, 2000 + i * 50});
  const std::vector<CalibrationPoint> same(9, CalibrationPoint{500, 500});
  EXPECT_TRUE(ComputeCalibration(50800, 31750, 0, line).empty());
  EXPECT_TRUE(ComputeCalibration(50800, 31750, 0, same).empty());
  EXPECT_TRUE(ComputeCalibration(50800, 31750, 45, Targets(0, 0)).empty());
  std::vector<CalibrationPoint> eight = Targets(0, 0);
  eight.pop_back();
  EXPECT_TRUE(ComputeCalibration(50800, 31750, 0, eight).empty());

  ASSERT_TRUE(StoreCalibration(Targets(100, 0)));
  EXPECT_EQ(StoreJson()["NORVI_DEV07"]["CalibrateParam"][2].asInt(), -6553600);
  EXPECT_EQ(m_Bus->Count(msg::UIConfigChanged), 1);
  EXPECT_FALSE(StoreCalibration(same));
  EXPECT_EQ(StoreJson()["NORVI_DEV07"]["CalibrateParam"][2].asInt(), -6553600);  // the good one stays
}

TEST_F(ConfigFuncs, BurstOfSavesTellsOnceAndLoadClampsTheArea) {
  sKeyFunc rec;
  rec.EKFunc = kFuncCombo;
  rec.Keys = {65};
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(SetExpressKeyFunc("HKey1", rec));
  EXPECT_EQ(m_Bus->Count(msg::UIConfigChanged), 1);
  sKeyFunc out;
  ASSERT_TRUE(GetExpressKeyFunc("HKey1", out));
  EXPECT_EQ(out.Keys, std::vector<int32_t>{65});

  EKeyDocument()["NORVI_DEV07"]["AreaModel"] = 2;
  EKeyDocument()["NORVI_DEV07"]["Right"] = 1.2;
  EKeyDocument()["NORVI_DEV07"]["Bottom"] = -0.1;
  EKeyDocument()["NORVI_DEV07"]["Left"] = -0.1;
  ScreenMapCfg m;
  ASSERT_TRUE(LoadScreenMapCfg(m));
  EXPECT_FLOAT_EQ(m.Right, 1.0f);
  EXPECT_FLOAT_EQ(m.Bottom, 0.0f);
  EXPECT_FLOAT_EQ(m.Left, 0.0f);
}

TEST_F(ConfigFuncs, FailedSaveTellsNothing) {
  std::filesystem::remove_all(testing::DataDirPath());
  std::filesystem::create_directories(testing::DataDirPath().parent_path());
  std::ofstream(testing::DataDirPath()) << "a file where the folder should be";
  TabFuncCfg rec;
  EXPECT_FALSE(EnableSoftKeys(true, rec));
  EXPECT_EQ(m_Bus->Count(msg::UIConfigChanged), 0);
}

TEST_F(ConfigFuncs, BrightnessIsStoredAndSentClamped) {
  ASSERT_TRUE(SetBrightnessCfg(9));
  EXPECT_EQ(StoreJson()["NORVI_DEV07"]["Brightness"].asInt(), 5);
  EXPECT_EQ(m_Bus->Count(msg::UIConfigChanged), 0);
}

TEST_F(ConfigFuncs, RestoreDefaultsOfTheDeviceAndOfTheFile) {
  ASSERT_TRUE(SetBrightnessCfg(5));
  ASSERT_TRUE(RestoreDeviceDefaults());
  EXPECT_EQ(StoreJson()["NORVI_DEV07"]["Brightness"].asInt(), 3);
  ASSERT_TRUE(SetBrightnessCfg(4));
  ASSERT_TRUE(RestoreDefaultEKeySetting());
  EXPECT_EQ(StoreJson()["NORVI_DEV07"]["Brightness"].asInt(), 3);
  UseDevice("NO_SUCH_MODEL");
  EXPECT_FALSE(RestoreDeviceDefaults());
}

}  // namespace
}  // namespace penpanel
