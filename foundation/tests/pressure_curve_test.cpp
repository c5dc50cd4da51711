#include "foundation/pressure_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using foundation::ZCurvePoint;
using Points = std::vector<ZCurvePoint>;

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
  for (const auto& c : cases) ExpectSoundTable(foundation::BuildPressureTable(c.points, c.max), c.max, c.name);
}

TEST(PressureCurveTest, StraightCurveIsIdentity) {
  auto table = foundation::BuildPressureTable({{0, 0}, {0, 0}, {0, 0}}, 8191);
  for (uint32_t i : {1u, 100u, 4095u, 8000u}) EXPECT_NEAR(table[i], i, 1u) << i;
}

// Curves whose cubic x term vanishes: the Penpanel editor reaches these by
// dragging (pixels 6, 6, 71 store 244, 244, 2893 for a maximum of 8191).
TEST(PressureCurveTest, DegenerateCubicKeepsPressure) {
  struct Case { Points p; double x; } cases[] = {
      {{{1, 0}, {1000, 1000}, {3730, 3730}, {8191, 8191}}, 4000},
      {{{244, 244}, {244, 6000}, {2893, 8000}, {8191, 8191}}, 4000},
      {{{4, 4}, {5, 150}, {70, 190}, {199, 199}}, 100},
      {{{0, 0}, {2730, 2730}, {5460, 5460}, {8190, 8190}}, 4095},  // straight line, linear in t
  };
  for (const auto& c : cases) {
    const auto& p = c.p;
    ASSERT_NEAR(p[3].x - 3.0 * p[2].x + 3.0 * p[1].x - p[0].x, 0.0, 1e-9);
    double t = foundation::SolveBezierT(p, c.x);
    EXPECT_GT(t, 0.0) << c.x;
    EXPECT_LE(t, 1.0) << c.x;
    double u = 1 - t;
    double x = u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x + t * t * t * p[3].x;
    EXPECT_NEAR(x, c.x, 1e-3);
    EXPECT_GT(foundation::EvalPressureCurve(p, c.x), static_cast<float>(p[0].y) + 1.0f) << c.x;
  }
}

TEST(PressureCurveTest, SolverOfCoordinatesAndOfPointsAgree) {
  Points p{{245, 245}, {3276, 3276}, {5733, 5733}, {8191, 8191}};
  for (double x : {246.0, 1000.0, 4095.0, 8190.0, 8191.0})
    EXPECT_EQ(foundation::SolveBezierT(p, x), foundation::SolveBezierT(245, 3276, 5733, 8191, x)) << x;
  EXPECT_EQ(foundation::SolveBezierT(p, 8191), 1.0);
  EXPECT_EQ(foundation::SolveBezierT(Points{{0, 0}}, 5), 0.0);
  EXPECT_EQ(foundation::SolveBezierT(100, 200, 300, 400, 50), 0.0);  // before the curve
}

TEST(PressureCurveTest, EvaluationEdges) {
  Points p{{100, 50}, {200, 200}, {300, 300}, {1000, 900}};
  EXPECT_EQ(foundation::EvalPressureCurve(p, 0), 0.0f);
  EXPECT_EQ(foundation::EvalPressureCurve(p, 99), 0.0f);
  EXPECT_EQ(foundation::EvalPressureCurve(p, 1000), 900.0f);
  EXPECT_EQ(foundation::EvalPressureCurve(p, 5000), 900.0f);
  EXPECT_EQ(foundation::EvalPressureCurve(Points{{0, 0}}, 77), 77.0f);
  EXPECT_EQ(foundation::EvalPressureCurve(Points{{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 0), 0.0f);
  EXPECT_EQ(foundation::BuildPressureTable({}, 0), std::vector<uint32_t>{0});
}

}  // namespace
