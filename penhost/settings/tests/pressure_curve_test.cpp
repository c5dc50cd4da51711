/*
 * Checks that a pressure table can be built when no curve is stored, either because the pen's
 * section is empty or because the model is unknown.
 */
#include "fixture_files.h"
#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/pen_settings.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace ps = penhost::settings;

namespace {

void ExpectSoundTable(const std::vector<uint32_t>& table, uint32_t max, const std::string& name) {
  // Both 0 and max are levels, so a maximum of 8191 needs 8192 entries.
  ASSERT_EQ(table.size(), max + 1u) << name;
  EXPECT_EQ(table[0], 0u) << name;
  EXPECT_EQ(table[max], max) << name;
  for (size_t i = 1; i < table.size(); ++i)
    ASSERT_GE(table[i], table[i - 1]) << name << " falls at " << i;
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
    // Without a curve the table is close to a straight line, here within one level.
    EXPECT_NEAR(table[4096], 4096u, 1u) << model;
  }
}

}  // namespace
