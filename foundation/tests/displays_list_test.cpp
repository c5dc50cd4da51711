#include "foundation/display_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/tests/displays_sim_desktop.h"

namespace foundation {
namespace {

using displays_testing::SimDesktop;
using displays_testing::SimDisplay;
using displays_testing::SimMonitor;

constexpr ZRect kFullHd{0, 0, 1920, 1080};

std::vector<std::string> Names(const ZDisplayList& list) {
  std::vector<std::string> out;
  for (const ZDisplayInfo& d : list.Items()) out.push_back(d.deviceName);
  return out;
}

TEST(DisplaysBoundTest, UnionOfScreensAndTheOrigin) {
  struct Case {
    const char* what;
    std::vector<SimMonitor> screens;
    ZRect bound;
  };
  const Case cases[] = {
      {"no screens", {}, {0, 0, 0, 0}},
      {"one screen at the origin", {{"DISPLAY1", kFullHd, true}}, kFullHd},
      {"second screen left of the primary",
       {{"DISPLAY1", kFullHd, true}, {"DISPLAY2", {-1280, 56, 0, 1080}}},
       {-1280, 0, 1920, 1080}},
      {"second screen above the primary",
       {{"DISPLAY1", kFullHd, true}, {"DISPLAY2", {0, -1080, 1920, 0}}},
       {0, -1080, 1920, 1080}},
      {"screens right of and below the origin",
       {{"DISPLAY1", {100, 200, 1380, 1224}}, {"DISPLAY2", {1380, 300, 3300, 1380}}},
       {0, 0, 3300, 1380}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimDesktop desktop;
    ASSERT_TRUE(desktop.WriteSame(c.screens));
    EXPECT_EQ(GetMonitorsBoundRect(desktop.displays()), c.bound);
    EXPECT_EQ(GetDisplaysBoundRect(desktop.displays()), c.bound);
  }
}

TEST(DisplaysBoundTest, DisplayBoundUsesRealPixels) {
  SimDesktop desktop;
  // 150 %: the display settings report 2880 pixels for a 1920-wide monitor.
  ASSERT_TRUE(desktop.Write({{"DISPLAY1", 0, 0, 2880, 1620}}, {{"DISPLAY1", kFullHd, true}}));
  EXPECT_EQ(GetDisplaysBoundRect(desktop.displays()), (ZRect{0, 0, 2880, 1620}));
  EXPECT_EQ(GetMonitorsBoundRect(desktop.displays()), kFullHd);
}

TEST(DisplayListTest, BothListsSortByDeviceNameStably) {
  SimDesktop desktop;
  ASSERT_TRUE(desktop.Write(
      {{"DISPLAY3", 0, 0, 30, 30}, {"DISPLAY10", 0, 0, 100, 100}, {"DISPLAY1", 0, 0, 10, 10},
       {"DISPLAY2", 0, 0, 21, 21}, {"DISPLAY2", 0, 0, 22, 22}, {"display0", 0, 0, 5, 5}},
      {{"display0", {0, 0, 5, 5}, false, 96, 6}, {"DISPLAY2", {0, 0, 21, 21}, false, 96, 4},
       {"DISPLAY1", {0, 0, 10, 10}, true, 96, 3}, {"DISPLAY10", {0, 0, 100, 100}, false, 96, 2},
       {"DISPLAY2", {0, 0, 22, 22}, false, 96, 5}, {"DISPLAY3", {0, 0, 30, 30}, false, 96, 1}}));

  ZDisplayList displays;
  ASSERT_TRUE(displays.Refresh(desktop.displays()));
  const std::vector<std::string> sorted = {"DISPLAY1", "DISPLAY10", "DISPLAY2", "DISPLAY2", "DISPLAY3", "display0"};
  EXPECT_EQ(Names(displays), sorted);
  EXPECT_EQ(displays.Items()[2].width, 21);  // equal names keep the system's order
  EXPECT_EQ(displays.Items()[3].width, 22);

  ZMonitorList monitors;
  ASSERT_EQ(monitors.Refresh(desktop.displays()), 6);
  for (int i = 0; i < monitors.GetCount(); ++i) {
    ZMonitorInfo m;
    ZDisplayInfo d;
    ASSERT_TRUE(monitors.GetAt(i, m));
    ASSERT_TRUE(displays.GetAt(i, d));
    EXPECT_EQ(m.deviceName, d.deviceName) << i;  // the n-th display is the n-th monitor
    EXPECT_EQ(m.monitorRect.right, d.width) << i;
  }
  EXPECT_EQ(monitors.Items()[2].hMonitor, 4u);
  EXPECT_EQ(monitors.Items()[3].hMonitor, 5u);
}

TEST(DisplayListTest, CountMismatchRebuildsFromMonitors) {
  const SimMonitor primary{"DISPLAY1", kFullHd, true};
  const SimMonitor left{"DISPLAY2", {-1280, 0, 0, 1024}};
  struct Case {
    const char* what;
    std::vector<SimDisplay> displays;
    std::vector<SimMonitor> monitors;
    bool rebuilt;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"both complete", {{"DISPLAY2", -1280, 0, 2560, 2048}, {"DISPLAY1", 0, 0, 1920, 1080}}, {primary, left},
       false, {"DISPLAY1", "DISPLAY2"}},
      {"display without its monitor", {{"DISPLAY1", 0, 0, 1920, 1080}, {"DISPLAY2", -1280, 0, 1280, 1024}},
       {primary}, true, {"DISPLAY1"}},
      {"monitor without its display", {{"DISPLAY1", 0, 0, 1920, 1080}}, {left, primary}, true,
       {"DISPLAY1", "DISPLAY2"}},
      {"no display settings at all", {}, {primary}, true, {"DISPLAY1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimDesktop desktop;
    ASSERT_TRUE(desktop.Write(c.displays, c.monitors));
    ZDisplayList list;
    ASSERT_TRUE(list.Refresh(desktop.displays()));
    EXPECT_EQ(Names(list), c.names);
    for (const ZDisplayInfo& d : list.Items()) {
      EXPECT_EQ(d.mliw, c.rebuilt ? kRebuiltDisplayMliw : 0);
      EXPECT_EQ(d.mlih, c.rebuilt ? kRebuiltDisplayMlih : 0);
    }
    if (c.rebuilt) {
      // Position and size come from the monitor rectangle.
      const ZDisplayInfo& last = list.Items().back();
      const SimMonitor& src = c.names.back() == "DISPLAY2" ? left : primary;
      EXPECT_EQ(last.x, src.rect.left);
      EXPECT_EQ(last.y, src.rect.top);
      EXPECT_EQ(last.width, src.rect.right - src.rect.left);
      EXPECT_EQ(last.height, src.rect.bottom - src.rect.top);
    } else {
      EXPECT_EQ(list.Items()[1].width, 2560);  // the display settings, not the monitor
    }
  }
}

TEST(DisplayListTest, EnumDisplaysAloneNeverRebuilds) {
  SimDesktop desktop;
  ASSERT_TRUE(desktop.Write({{"DISPLAY1", 0, 0, 1920, 1080}, {"DISPLAY2", 1920, 0, 1920, 1080}},
                            {{"DISPLAY1", kFullHd, true}}));
  ZDisplayList list;
  ASSERT_TRUE(list.EnumDisplays(desktop.displays()));
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.Items()[1].mliw, 0);
}

TEST(DisplayListTest, EmptyDesktopAndAccessors) {
  SimDesktop desktop;
  ZDisplayList displays;
  ZMonitorList monitors;
  EXPECT_FALSE(displays.Refresh(desktop.displays()));
  EXPECT_EQ(monitors.Refresh(desktop.displays()), 0);
  ZMonitorInfo m;
  EXPECT_FALSE(monitors.GetPrimary(m));

  ASSERT_TRUE(desktop.WriteSame({{"B", {0, 0, 10, 10}, true}, {"A", {10, 0, 20, 10}, true}, {"C", {20, 0, 30, 10}}}));
  ASSERT_TRUE(displays.Refresh(desktop.displays()));
  ASSERT_EQ(monitors.Refresh(desktop.displays()), 3);
  ASSERT_TRUE(monitors.GetPrimary(m));
  EXPECT_EQ(m.deviceName, "A");  // the first flagged one in sorted order
  ZDisplayInfo d;
  EXPECT_FALSE(displays.GetAt(-1, d));
  EXPECT_FALSE(displays.GetAt(3, d));
  EXPECT_FALSE(monitors.GetAt(3, m));
  ASSERT_TRUE(displays.GetAt(2, d));
  EXPECT_EQ(d.deviceName, "C");

  // The lists are rebuilt at each refresh, not appended to.
  ASSERT_TRUE(desktop.WriteSame({{"Z", kFullHd, true}}));
  EXPECT_EQ(monitors.Refresh(desktop.displays()), 1);
  ASSERT_TRUE(displays.Refresh(desktop.displays()));
  EXPECT_EQ(displays.GetCount(), 1);
  displays.Clear();
  monitors.Clear();
  EXPECT_EQ(displays.GetCount(), 0);
  EXPECT_FALSE(monitors.GetPrimary(m));
}

}  // namespace
}  // namespace foundation
