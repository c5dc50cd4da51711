// The Wintab coordinates of a sample by the drawing application's class.

#include "penhost/output/wintab_coords.h"

#include <gtest/gtest.h>

#include <vector>

namespace penhost::output {
namespace {

// Base input for the rows: the point (1000, 2000) on one 1920x1080 monitor, with scales and
// context origin left at their defaults. Each row changes only what its rule reads.
ZWintabMapInput At(int appClass) {
  ZWintabMapInput in;
  in.ax = 1000;
  in.ay = 2000;
  in.appClass = appClass;
  in.rectB = {0, 0, 65535, 65535};
  in.monitorDesktop = {0, 0, 1920, 1080};
  in.primaryMonitorRect = {0, 0, 1920, 1080};
  return in;
}

TEST(WintabCoords, MapsByApplicationClass) {
  struct Row {
    const char* name;
    ZWintabMapInput in;
    ZWintabPoint want;
    bool needsPrimaryAbs;
  };
  std::vector<Row> rows;
  rows.push_back({"plain: y turned up", At(kClassPlain), {1000, 63535}, false});
  rows.push_back({"SAI on one monitor", At(kClassSai), {1000, 63535}, false});
  {
    ZWintabMapInput in = At(kClassSai);
    in.monitorDesktop = {-1920, 0, 1920, 1080};  // a monitor left of the primary one
    // The primary monitor starts 1920 of 3840 pixels in, half of 65536, so x is 1000 + 32768 =
    // 33768.
    rows.push_back({"SAI, desktop reaching left", in, {33768, 63535}, false});
    in.monitorDesktop = {0, -1080, 1920, 1080};  // a monitor above it
    // Here y is 65535 - (2000 - 32768) = 96303: the result is not clamped to the packet space.
    rows.push_back({"SAI, desktop reaching up", in, {1000, 96303}, false});
  }
  {
    ZWintabMapInput in = At(kClassSai2);
    in.scaleMapped = 2.0f;  // the mapped display scaled twice the primary one
    rows.push_back({"SAI2 on a scaled display", in, {2000, 61535}, false});
    in.scaleMapped = 1.0f;
    in.scalePrimary = 2.0f;
    // The factor is 0.5, and with a context origin of 0 the point is simply halved: x 500, y 65535
    // - 1000.
    rows.push_back({"SAI2 on a smaller scale", in, {500, 64535}, false});
    in.sysOrgX = -1920;
    in.absMouseRect = {-100, 0, 65535, 65535};
    in.primaryMonitorAbs = {100, 0, 65535, 65535};
    // x is 1000 * 0.5 - (-100 - 100) * 0.5 = 600. The y origin is still 0, so y keeps the plain
    // halving.
    rows.push_back({"SAI2, context origin left of the primary monitor", in, {600, 64535}, true});
  }
  {
    ZWintabMapInput in = At(kClassPs);
    in.rectB = {100, 100, 65535, 65535};
    rows.push_back({"Photoshop at scale 1 keeps the point", in, {1000, 63535}, false});
  }
  rows.push_back({"SmoothDraw 3 at 100 %", At(kClassSmoothDraw3), {1000, 63535}, false});
  {
    ZWintabMapInput in = At(kClassSmoothDraw3);
    in.primaryDpi = 2.0f;
    // The x offset is trunc(65535 / 1920 * 480) = 16383, plus 1000 / 2 gives 16883. For y, 65535 -
    // (16383 + 1000) = 48152.
    rows.push_back({"SmoothDraw 3 at 200 %", in, {16883, 48152}, false});
  }
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(NeedsPrimaryMonitorAbs(r.in), r.needsPrimaryAbs);
    const ZWintabPoint got = MapWintabPoint(r.in);
    EXPECT_EQ(got.x, r.want.x);
    EXPECT_EQ(got.y, r.want.y);
  }
}

}  // namespace
}  // namespace penhost::output
