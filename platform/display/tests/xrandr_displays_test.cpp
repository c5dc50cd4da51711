#include "platform/display/linux/xrandr_displays.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace platform {
namespace {

// Sets DISPLAY for one test and puts the old value back.
class ScopedDisplayVar {
 public:
  explicit ScopedDisplayVar(const char* value) {
    if (const char* old = std::getenv("DISPLAY")) m_Old = old;
    setenv("DISPLAY", value, 1);
  }
  ~ScopedDisplayVar() {
    if (m_Old) setenv("DISPLAY", m_Old->c_str(), 1);
    else unsetenv("DISPLAY");
  }

 private:
  std::optional<std::string> m_Old;
};

// test.sh runs the tests under xvfb-run with one 1920x1080 screen.
TEST(XrandrDisplaysTest, ListsTheXScreenInBothViews) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X server (DISPLAY unset)";
  XrandrDisplays x;
  auto displays = x.EnumDisplaySettings();
  auto monitors = x.EnumMonitors();
  ASSERT_FALSE(displays.empty());
  ASSERT_EQ(displays.size(), monitors.size());

  bool fullHdAtOrigin = false;
  int primaries = 0;
  for (size_t i = 0; i < displays.size(); ++i) {
    const DisplayDevice& d = displays[i];
    const MonitorDevice& m = monitors[i];
    SCOPED_TRACE(d.name);
    EXPECT_FALSE(d.name.empty());
    EXPECT_EQ(d.name, m.name);
    EXPECT_EQ(m.monitorRect, (DisplayRect{d.x, d.y, d.x + d.width, d.y + d.height}));
    EXPECT_EQ(m.enumRect, m.monitorRect);
    EXPECT_NE(m.handle, 0u);
    EXPECT_GT(x.GetMonitorDpi(m.handle), 0);
    if (d.x == 0 && d.y == 0 && d.width == 1920 && d.height == 1080) fullHdAtOrigin = true;
    if (m.primary) ++primaries;
  }
  EXPECT_TRUE(fullHdAtOrigin);
  EXPECT_EQ(primaries, 1);
  EXPECT_EQ(x.GetMonitorDpi(0), 0);
}

TEST(XrandrDisplaysTest, NoServerIsAnEmptyDesktop) {
  ScopedDisplayVar noServer(":4093");
  XrandrDisplays x;
  EXPECT_TRUE(x.EnumDisplaySettings().empty());
  EXPECT_TRUE(x.EnumMonitors().empty());
  EXPECT_EQ(x.GetMonitorDpi(1), 0);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(ParseXftDpiTest, ReadsTheResourceOrFallsBackTo96) {
  struct Case {
    const char* resources;
    int dpi;
  };
  const Case cases[] = {
      {nullptr, 96},
      {"", 96},
      {"Xft.dpi:\t144\n", 144},
      {"*customization:\t-color\nXft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 192},
      {"Xft.dpi: 120.4", 120},
      {"Xft.dpi:\t143.6\n", 144},
      {"Xft.dpi:\tlarge\n", 96},
      {"Xft.dpi:\t0\n", 96},
      {"Xft.dpi:\t1e300\n", 96},
      {"Xft.dpis:\t144\nXft.dpi\t144\n", 96},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseXftDpi(c.resources), c.dpi) << (c.resources ? c.resources : "(null)");
  }
}

}  // namespace
}  // namespace platform
