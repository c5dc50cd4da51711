#pragma once
// The arithmetic of the key windows: the overlay's label fitting and anchor
// points, and the key view's key box and skipped functions.

#include "penpanel/model/device_desc.h"

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

namespace penpanel {

inline constexpr int kLabelTextPadding = 10;
inline constexpr int kLabelMaxWidth = 400;
inline constexpr int kKeyBoxStart = 999999;
// Space between a pushed label and what it was pushed past.
inline constexpr int kLabelPushGap = 4;

// Where a key's label goes: its rectangle, and the leader line's start on
// the key and bend point.
struct LabelSpot {
  LayoutRect label;
  QPoint mid0;
  QPoint mid1;
};

// The text's width plus the padding, at most kLabelMaxWidth.
int LabelWidthFor(int textWidth);
// Fits the label horizontally to `width` around the bend point `mid1`,
// keeping its top and bottom.
LayoutRect FitLabelRect(const LayoutRect& label, const QPoint& mid1, int width);
// The midpoint of the rectangle's side that faces `p` (top or bottom when
// `p` is further off vertically, else left or right); the centre when `p`
// lies on the centre's column and no further off vertically.
QPoint GetAnchorPoint(const QPoint& p, const LayoutRect& rect);
// True when the rectangles share inner area (touching edges do not count).
bool RectsOverlap(const LayoutRect& a, const LayoutRect& b);
// The spot reflected through the key's centre line across the axis the
// leader leaves the key on (the label moves to the key's other side).
LabelSpot MirroredSpot(const LabelSpot& spot, const LayoutRect& key);
// The spot whose text rectangle (`textRectOf`) lies inside `bounds` and
// overlaps no obstacle: the spot as given, else mirrored to the key's other
// side, else either one pushed outward past what it covers; the spot as
// given when none is clear.
LabelSpot SettleLabelSpot(const LabelSpot& spot, const LayoutRect& key,
                          const std::function<LayoutRect(const LabelSpot&)>& textRectOf,
                          const std::vector<LayoutRect>& obstacles, const LayoutRect& bounds);
// Over every dial and express key: minimum left and top, maximum right - 1
// and bottom - 1 (kKeyBoxStart and 0 without keys).
LayoutRect KeyViewKeyBox(const TabletLayout& layout);
// How far right each key view item moves so that no label runs under an item:
// items sharing a left edge form a column and move together; a column moves
// until the labels of the items left of it in the rows it shares with them
// (each label `labelWidths[i]` wide, `gap` after its item) end `gap` before it.
std::vector<int> KeyViewColumnShifts(const std::vector<QRect>& items, const std::vector<int>& labelWidths, int gap);
// Functions that get neither item nor text on the key view and the overlay.
bool IsHiddenKeyFunc(uint32_t ekFunc);

}  // namespace penpanel
