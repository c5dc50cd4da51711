#include "foundation/display_lists.h"

#include <gtest/gtest.h>

#include "foundation/tests/displays_sim_desktop.h"

namespace foundation {
namespace {

using displays_testing::SimDesktop;

TEST(MonitorScaleTest, DisplayWidthOverMonitorWidth) {
  SimDesktop desktop;
  // The primary at 150 % (2880 real pixels on a 1920-wide monitor); the
  // second, at 200 %, is named in another case than its monitor.
  ASSERT_TRUE(desktop.Write({{"DISPLAY1", 0, 0, 2880, 1620}, {"display2", 1920, 0, 2560, 2048}},
                            {{"DISPLAY1", {0, 0, 1920, 1080}, true, 96, 11},
                             {"DISPLAY2", {1920, 0, 3200, 1024}, false, 96, 12}}));
  EXPECT_FLOAT_EQ(GetMonitorScaleFactor(desktop.displays(), 11), 1.5f);
  EXPECT_FLOAT_EQ(GetMonitorScaleFactor(desktop.displays(), 12), 2.0f);
  EXPECT_FLOAT_EQ(GetMonitorScaleFactor(desktop.displays(), 99), 1.0f);  // unknown monitor
}

TEST(MonitorScaleTest, NeutralWhenNothingMatches) {
  SimDesktop desktop;
  // Same counts, other names: no display pairs with the monitor.
  ASSERT_TRUE(desktop.Write({{"HDMI-1", 0, 0, 3840, 2160}}, {{"DP-1", {0, 0, 1920, 1080}, true, 96, 1}}));
  EXPECT_FLOAT_EQ(GetMonitorScaleFactor(desktop.displays(), 1), 1.0f);
  // A display rebuilt from its monitor has the monitor's width.
  ASSERT_TRUE(desktop.Write({}, {{"DP-1", {0, 0, 1920, 1080}, true, 96, 1}}));
  EXPECT_FLOAT_EQ(GetMonitorScaleFactor(desktop.displays(), 1), 1.0f);
  // A monitor without width gives no scale rather than infinity.
  ASSERT_TRUE(desktop.Write({{"DP-1", 0, 0, 1920, 1080}}, {{"DP-1", {0, 0, 0, 1080}, true, 96, 1}}));
  EXPECT_FLOAT_EQ(GetMonitorScaleFactor(desktop.displays(), 1), 1.0f);
}

TEST(MonitorDpiScaleTest, OnlyTheTableStepsCount) {
  struct Case {
    int dpi;
    float scale;
  };
  // 216 DPI (225 %) and above fall outside the table and give 1.0.
  const Case cases[] = {{96, 1.0f},   {120, 1.25f}, {144, 1.5f}, {168, 1.75f}, {192, 2.0f},
                        {216, 1.0f},  {240, 1.0f},  {288, 1.0f}, {72, 1.0f},   {121, 1.0f}};
  for (const Case& c : cases) {
    SimDesktop desktop;
    ASSERT_TRUE(desktop.WriteSame({{"DISPLAY1", {0, 0, 1920, 1080}, true, c.dpi, 5}}));
    EXPECT_FLOAT_EQ(GetMonitorDpiScale(desktop.displays(), 5), c.scale) << c.dpi << " DPI";
  }
  SimDesktop empty;
  EXPECT_FLOAT_EQ(GetMonitorDpiScale(empty.displays(), 5), 1.0f);
}

}  // namespace
}  // namespace foundation
