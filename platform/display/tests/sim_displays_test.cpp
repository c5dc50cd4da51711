#include "platform/display/sim/sim_displays.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/environment.h"
#include "platform/core/file_io.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

class SimDisplaysTest : public ::testing::Test {
 protected:
  void Write(const std::string& json) {
    ASSERT_TRUE(ReplaceFileAtomically(m_Dir.path() / kSimDisplaysFile, json));
  }
  testing_support::TempDir m_Dir;
  SimDisplays m_Displays{m_Dir.path()};
};

TEST_F(SimDisplaysTest, NoFileOrBadJsonIsAnEmptyDesktop) {
  EXPECT_TRUE(m_Displays.EnumDisplaySettings().empty());
  EXPECT_TRUE(m_Displays.EnumMonitors().empty());
  EXPECT_EQ(m_Displays.GetMonitorDpi(1), 0);
  for (const char* text : {"", "{", "[1,2]", "{\"displays\": 5, \"monitors\": {}}", "null"}) {
    Write(text);
    EXPECT_TRUE(m_Displays.EnumDisplaySettings().empty()) << text;
    EXPECT_TRUE(m_Displays.EnumMonitors().empty()) << text;
  }
}

TEST_F(SimDisplaysTest, ReadsBothViewsWithDefaults) {
  Write(R"({
    "displays": [{"name": "DISPLAY2", "x": -1280, "y": 0, "width": 1280, "height": 1024},
                 {"name": "DISPLAY1", "x": 0, "y": 0, "width": 2880, "height": 1620}],
    "monitors": [{"name": "DISPLAY2", "rect": {"left": -1280, "top": 0, "right": 0, "bottom": 1024}},
                 {"name": "DISPLAY1", "rect": {"left": 0, "top": 0, "right": 1920, "bottom": 1080},
                  "work": {"left": 0, "top": 0, "right": 1920, "bottom": 1040},
                  "primary": true, "dpi": 144, "handle": 77}]
  })");
  auto displays = m_Displays.EnumDisplaySettings();
  ASSERT_EQ(displays.size(), 2u);
  EXPECT_EQ(displays[0].name, "DISPLAY2");  // file order: sorting is not the backend's job
  EXPECT_EQ(displays[0].x, -1280);
  EXPECT_EQ(displays[1].width, 2880);
  EXPECT_EQ(displays[1].height, 1620);

  auto monitors = m_Displays.EnumMonitors();
  ASSERT_EQ(monitors.size(), 2u);
  EXPECT_EQ(monitors[0].handle, 1u);
  EXPECT_FALSE(monitors[0].primary);
  EXPECT_EQ(monitors[0].workRect, monitors[0].monitorRect);
  EXPECT_EQ(monitors[0].enumRect, (DisplayRect{-1280, 0, 0, 1024}));
  EXPECT_EQ(monitors[1].handle, 77u);
  EXPECT_TRUE(monitors[1].primary);
  EXPECT_EQ(monitors[1].workRect, (DisplayRect{0, 0, 1920, 1040}));

  EXPECT_EQ(m_Displays.GetMonitorDpi(1), 96);
  EXPECT_EQ(m_Displays.GetMonitorDpi(77), 144);
  EXPECT_EQ(m_Displays.GetMonitorDpi(2), 0);
}

TEST_F(SimDisplaysTest, UnreadableEntriesAreLeftOut) {
  Write(R"({
    "displays": [{"name": "A", "x": 0, "y": 0, "width": 10},
                 {"name": "B", "x": 0, "y": 0, "width": "10", "height": 10},
                 {"name": 3, "x": 0, "y": 0, "width": 10, "height": 10},
                 {"name": "C", "x": 0.5, "y": 0, "width": 10, "height": 10},
                 {"name": "D", "x": 1e12, "y": 0, "width": 10, "height": 10},
                 [], 7,
                 {"name": "OK", "x": 0, "y": 0, "width": 10, "height": 10}],
    "monitors": [{"name": "A"},
                 {"name": "B", "rect": {"left": 0, "top": 0, "right": 10}},
                 {"name": "C", "rect": [0, 0, 10, 10]},
                 {"rect": {"left": 0, "top": 0, "right": 10, "bottom": 10}},
                 {"name": "OK", "rect": {"left": 0, "top": 0, "right": 10, "bottom": 10},
                  "work": "x", "primary": "yes", "dpi": "high", "handle": -4}]
  })");
  auto displays = m_Displays.EnumDisplaySettings();
  ASSERT_EQ(displays.size(), 1u);
  EXPECT_EQ(displays[0].name, "OK");
  auto monitors = m_Displays.EnumMonitors();
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_EQ(monitors[0].name, "OK");
  EXPECT_FALSE(monitors[0].primary);
  EXPECT_EQ(monitors[0].workRect, monitors[0].monitorRect);
  EXPECT_EQ(monitors[0].handle, 5u);  // its position in the file, as the handle given is no handle
  EXPECT_EQ(m_Displays.GetMonitorDpi(5), 96);
}

TEST_F(SimDisplaysTest, FileIsReadAgainAtEveryCall) {
  Write(R"({"displays": [{"name": "A", "x": 0, "y": 0, "width": 800, "height": 600}]})");
  ASSERT_EQ(m_Displays.EnumDisplaySettings().size(), 1u);
  Write(R"({"displays": []})");
  EXPECT_TRUE(m_Displays.EnumDisplaySettings().empty());
}

TEST(CreateDisplaysTest, SimFolderSelectsTheSimulation) {
  testing_support::TempDir dir;
  ASSERT_TRUE(ReplaceFileAtomically(
      dir.path() / kSimDisplaysFile,
      R"({"displays": [{"name": "SIM-1", "x": 0, "y": 0, "width": 640, "height": 480}]})"));
  Environment env;
  env.simDir = dir.path();
  auto displays = CreateDisplays(env)->EnumDisplaySettings();
  ASSERT_EQ(displays.size(), 1u);
  EXPECT_EQ(displays[0].name, "SIM-1");
}

}  // namespace
}  // namespace platform
