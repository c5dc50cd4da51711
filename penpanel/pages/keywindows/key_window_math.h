#pragma once
// The arithmetic of the key windows: the overlay's label fitting and anchor
// points, and the key view's key box.

#include "penpanel/driverlink/device_desc.h"

#include <QPoint>
#include <QRect>

namespace penpanel {

inline constexpr int kLabelTextPadding = 10;
inline constexpr int kLabelMaxWidth = 400;

// The text's width plus the padding, at most kLabelMaxWidth.
int LabelWidthFor(int textWidth);
// Fits the label horizontally to `width` around the bend point `mid1`,
// keeping its top and bottom (edges as stored: left, top, right, bottom).
LayoutRect FitLabelRect(const LayoutRect& label, const QPoint& mid1, int width);
// The midpoint of the rectangle's side that faces `p`; its centre when `p`
// lies straight above or below... as the comparison of distances decides.
QPoint GetAnchorPoint(const QPoint& p, const LayoutRect& rect);
// Over every dial and express key: minimum left and top, maximum right - 1
// and bottom - 1 (999999 and 0 without keys).
LayoutRect KeyViewKeyBox(const TabletLayout& layout);
// Functions that get no item or text on the key view and the overlay.
bool IsHiddenKeyFunc(uint32_t ekFunc);

}  // namespace penpanel
