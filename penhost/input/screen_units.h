#pragma once
// Arithmetic of the screen mapping: pixels to absolute input units (0..65535
// across a desktop rectangle), area fractions applied to a rectangle, and the
// pen-display calibration. Pure functions, no state.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/display_lists.h"
#include "penhost/settings/pen_settings.h"

namespace penhost::input {

using ZRect = foundation::ZRect;

inline constexpr int64_t kAbsUnitMax = 65535;

// Right not greater than left, or bottom not greater than top.
bool IsEmptyRect(const ZRect& r);
// Zero (or negative) width or height: a desktop that cannot be mapped onto.
bool HasNoSize(const ZRect& r);

// `pixels` in absolute units over `desktop`, truncated; {} for a desktop
// without size (callers end the process before that).
ZRect ToAbsUnits(const ZRect& pixels, const ZRect& desktop);
// left' = left + trunc(width × Left) ..., single-precision products.
ZRect ApplyAreaFractions(const ZRect& r, const settings::ZArea& fractions);
// Fractions clamped to 0..1; an empty or inverted result gives 0, 0, 1, 1.
settings::ZArea ValidAreaFractions(const settings::ZArea& fractions, bool* wasBad = nullptr);

// The pen-display calibration: a..g with x' = (a·x + b·y + g/2 + c) / g,
// y' = (d·x + e·y + g/2 + f) / g.
inline constexpr size_t kCalibrationSize = 7;
inline constexpr char kCalibratedRdPrefixUpper = 'M';
inline constexpr char kCalibratedRdPrefixLower = 'm';

struct ZCalibration {
  bool enabled = false;
  std::array<int32_t, kCalibrationSize> param{};
};

// Enabled only for exactly seven parameters with g not 0 on a device whose RD
// code begins with "M" or "m".
ZCalibration MakeCalibration(const std::vector<int32_t>& params, std::string_view rdCode);
// A coordinate at 0 or at its maximum keeps its value.
void ApplyCalibration(const ZCalibration& cal, int32_t maxX, int32_t maxY, int32_t& x, int32_t& y);

}  // namespace penhost::input
