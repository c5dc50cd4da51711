#include "penhost/settings/pressure_curve.h"

#include "fixture_files.h"
#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/pen_settings.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace ps = penhost::settings;

namespace {

using Points = std::vector<ps::ZCurvePoint>;

void ExpectSoundTable(const std::vector<uint32_t>& table, uint32_t max, const std::string& name) {
  ASSERT_EQ(table.size(), max + 1u) << name;
  EXPECT_EQ(table[0], 0u) << name;
  EXPECT_EQ(table[max], max) << name;
  for (size_t i = 1; i < table.size(); ++i)
    ASSERT_GE(table[i], table[i - 1]) << name << " falls at " << i;
}

TEST(PressureCurveTest, TablesAreMonotoneAndReachFullPressure) {
  struct Case { const char* name; Points points; uint32_t max; } cases[] = {
      {"straight", {{0, 0}, {0, 0}, {0, 0}}, 8191},
      {"default reset", {{245, 245}, {3276, 3276}, {5733, 5733}}, 8191},
      {"soft", {{245, 245}, {1000, 5000}, {3000, 8000}}, 8191},
      // 8190 = 3 * 2730: the cubic term vanishes and the solver must not divide by it.
      {"cubic term zero", {{1, 0}, {1000, 1000}, {3730, 3730}}, 8191},
      {"quadratic only", {{0, 0}, {0, 4000}, {8191, 8191}}, 8191},
      {"inner points reversed", {{0, 0}, {6000, 7000}, {2000, 1000}}, 8191},
      {"points past the end", {{0, 0}, {9000, 9000}, {12000, 100}}, 8191},
      {"device of 2047", {{61, 61}, {818, 818}, {1432, 1432}}, 2047},
      {"device of 16383", {{491, 491}, {6553, 6553}, {11468, 11468}}, 16383},
  };
  for (const auto& c : cases) ExpectSoundTable(ps::BuildPressureTable(c.points, c.max), c.max, c.name);
}

TEST(PressureCurveTest, StraightCurveIsIdentity) {
  auto table = ps::BuildPressureTable({{0, 0}, {0, 0}, {0, 0}}, 8191);
  for (uint32_t i : {1u, 100u, 4095u, 8000u}) EXPECT_NEAR(table[i], i, 1u) << i;
}

TEST(PressureCurveTest, DegenerateCubicKeepsPressure) {
  Points p{{1, 0}, {1000, 1000}, {3730, 3730}, {8191, 8191}};
  double t = ps::SolveBezierT(p, 4000);
  EXPECT_GT(t, 0.0);
  EXPECT_LE(t, 1.0);
  EXPECT_GT(ps::EvalPressureCurve(p, 4000), 3000.0f);
}

TEST(PressureCurveTest, EvaluationEdges) {
  Points p{{100, 50}, {200, 200}, {300, 300}, {1000, 900}};
  EXPECT_EQ(ps::EvalPressureCurve(p, 0), 0.0f);
  EXPECT_EQ(ps::EvalPressureCurve(p, 99), 0.0f);
  EXPECT_EQ(ps::EvalPressureCurve(p, 1000), 900.0f);
  EXPECT_EQ(ps::EvalPressureCurve(p, 5000), 900.0f);
  EXPECT_EQ(ps::EvalPressureCurve(Points{{0, 0}}, 77), 77.0f);
  EXPECT_EQ(ps::BuildPressureTable({}, 0), std::vector<uint32_t>{0});
}

TEST(PressureCurveTest, PenWithoutCurveStillGetsPressure) {
  testing_support::TempDir dir;
  auto path = dir.path() / "EKeySetting.dt";
  settings_test::WriteText(path, R"({"ABC_T1": {"DPens": {"PenID_3": {"DefaultSetting": {}}}}})");
  ps::ZEKeyCfg cfg;
  ASSERT_TRUE(cfg.LoadEKeyCfg(path));
  ps::ZPenSettings pen(cfg);
  std::vector<uint32_t> table;
  for (const char* model : {"ABC_T1", "ABC_NONE"}) {
    pen.BuildPressureCurve(model, 3, "", 8191, table);
    ExpectSoundTable(table, 8191, model);
    EXPECT_NEAR(table[4096], 4096u, 1u) << model;
  }
}

}  // namespace
