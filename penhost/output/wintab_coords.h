#pragma once
// The Wintab coordinates of one sample: the point on the mapped rectangle
// turned into the 0..65535 packet space (y up) by the drawing application's
// class, with the desktop's monitor layout and scales. Pure: values in, point out.

#include <cstdint>

#include "penhost/input/tablet_mapping.h"

namespace penhost::output {

inline constexpr int32_t kAbsMax = 65535;  // the top of the absolute and Wintab packet space

// Application classes of the top Wintab context (IWintabOut::TopContext::appClass).
inline constexpr int kClassPlain = 0;
inline constexpr int kClassSai = 1;
inline constexpr int kClassSai2 = 2;
inline constexpr int kClassSmoothDraw3 = 3;
inline constexpr int kClassPs = 4;

struct ZWintabMapInput {
  int32_t ax = 0;  // the sample on the mapped rectangle, rounded (RoundedOn)
  int32_t ay = 0;
  int appClass = kClassPlain;
  int32_t sysOrgX = 0;  // the top context's lcSysOrgX, lcSysOrgY
  int32_t sysOrgY = 0;
  input::ZRect rectB;               // the mapped rectangle the point lies on
  input::ZRect monitorDesktop;      // the desktop over every monitor
  input::ZRect primaryMonitorRect;
  input::ZRect absMouseRect;
  input::ZRect primaryMonitorAbs;   // read only when NeedsPrimaryMonitorAbs says so
  float scaleMapped = 1.0f;         // scales[kScaleMappedDisplay]
  float scalePrimary = 1.0f;        // scales[kScalePrimaryDisplay]
  float primaryDpi = 1.0f;          // scales[kScalePrimaryDpi]
};

struct ZWintabPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const ZWintabPoint&) const = default;
};

// The primary monitor's absolute rectangle takes two monitor enumerations: it
// is asked only when the rules below read it.
bool NeedsPrimaryMonitorAbs(const ZWintabMapInput& in);
ZWintabPoint MapWintabPoint(const ZWintabMapInput& in);

}  // namespace penhost::output
