#pragma once
// The on-screen keyboard window's sizes by keyboard size and layout type,
// and the placement arithmetic of its show and re-clamp steps.

#include <QRect>
#include <QString>

#include <cstdint>

namespace penpanel {

struct sVKeyWndGeometry {
  int32_t sizeClass = 1;
  int32_t keyFont = 0;
  int32_t keyCount = 1;
  int32_t columns = 1;
  int32_t hGap = 10;
  int32_t vGap = 10;
  int32_t keyWidth = 100;
  int32_t keyHeight = 40;
  int32_t width = 500;
  int32_t height = 400;
  int32_t thickness = 10;
  int32_t titleBarHeight = 28;
  int32_t titleFont = 21;
  int32_t radius = 8;
  int32_t titlePadding = 12;
  int32_t barPadding = 5;
  int32_t buttonMargin = 5;
  int32_t buttonSize = 16;
};

// The outer window is the content plus this on each axis.
inline constexpr int kVKeyWndFrame = 10;

// The geometry for a size class, layout type and key count.
sVKeyWndGeometry VKeyWndGeometryFor(int32_t size, int32_t layoutType, int32_t keyCount);
// The geometry of a stored keyboard; the base values when it is missing.
sVKeyWndGeometry GetVKeyWndGeometry(const QString& modelCode, const QString& guid);

// Top-left of an outer size placed at `want`, kept inside `desktop` (inclusive
// right and bottom); a window larger than the desktop keeps its left/top edge in.
QPoint ClampVKeyWndPos(const QPoint& want, const QSize& outer, const QRect& desktop);

}  // namespace penpanel
