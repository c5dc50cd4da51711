#pragma once
// The arithmetic of the key windows: the overlay's label fitting and anchor
// points, and the key view's key box and skipped functions.

#include "penpanel/model/device_desc.h"

#include <QPoint>

#include <cstdint>

namespace penpanel {

inline constexpr int kLabelTextPadding = 10;
inline constexpr int kLabelMaxWidth = 400;
inline constexpr int kKeyBoxStart = 999999;

// The text's width plus the padding, at most kLabelMaxWidth.
int LabelWidthFor(int textWidth);
// Fits the label horizontally to `width` around the bend point `mid1`,
// keeping its top and bottom.
LayoutRect FitLabelRect(const LayoutRect& label, const QPoint& mid1, int width);
// The midpoint of the rectangle's side that faces `p` (top or bottom when
// `p` is further off vertically, else left or right); the centre when `p`
// lies on the centre's column and no further off vertically.
QPoint GetAnchorPoint(const QPoint& p, const LayoutRect& rect);
// Over every dial and express key: minimum left and top, maximum right - 1
// and bottom - 1 (kKeyBoxStart and 0 without keys).
LayoutRect KeyViewKeyBox(const TabletLayout& layout);
// Functions that get neither item nor text on the key view and the overlay.
bool IsHiddenKeyFunc(uint32_t ekFunc);

}  // namespace penpanel
