#pragma once
// The arithmetic of the work-area page, the mapping preview and the
// calibration targets, free of widgets: orientation of the tablet area, the
// area edit boxes' key rule and clamps, the screen cycle, the preview's box
// and rectangle geometry, and the nine calibration targets.

#include "penpanel/driverlink/screen_map.h"
#include "platform/core/rect.h"

#include <QPoint>
#include <QString>

#include <vector>

namespace penpanel {

struct DisplayInfo;

// A rectangle as four integers; whether right and bottom are inside depends
// on the use (the preview's hit tests treat them as outside).
using MapRect = platform::Rect;

// Left, top, right, bottom as fractions 0..1.
struct AreaFractions {
  float left = 0, top = 0, right = 1, bottom = 1;
  bool operator==(const AreaFractions&) const = default;
};

// Border parts of a held rectangle.
inline constexpr int kPartNone = -1;
inline constexpr int kPartTop = 1;
inline constexpr int kPartRight = 3;
inline constexpr int kPartBottom = 5;
inline constexpr int kPartLeft = 7;
inline constexpr int kPartInside = 8;

// The stored tablet area (in the tablet's own orientation) as seen with the
// tablet turned clockwise by `angle`, and back. Other angles count as 0.
AreaFractions StoredTabletArea(const ScreenMapCfg& rec);
AreaFractions StoredToDisplayed(const AreaFractions& stored, int angle);
AreaFractions DisplayedToStored(const AreaFractions& shown, int angle);
// Writes the displayed edge `part` (or all four for kPartInside) into the
// stored field it comes from.
void WriteDisplayedEdge(ScreenMapCfg& rec, int part, const AreaFractions& shown);

// The area edit boxes' key rule: the text after `vk` (8 Backspace, 110 and
// 190 a point, digits 48-57 and 96-105) with the selection [selStart,
// selStart + selLength) or the cursor. Null when the key is refused.
struct AreaKeyResult {
  bool accepted = false;
  QString text;
};
AreaKeyResult PredictAreaEditKey(const QString& text, int cursor, int selStart, int selLength, unsigned vk);

// The four typed values after the clamps (each at most 1; a right or bottom
// of 0 or less becomes 1).
AreaFractions ClampAreaEdits(AreaFractions typed);
// An area whose width or height is below this is refused (empty or inverted).
inline constexpr float kMinAreaFraction = 0.01f;
bool IsUsableArea(const AreaFractions& a);
// The screen after `current` for the screen-switch hot key: a pen tablet
// passes through all screens (-1), a pen display does not.
int NextScreen(int current, int count, bool penDisplay);
// The screen index the preview shows: ScreenNum when it names a screen or
// all screens, else 0.
int ShownScreenOf(int screenNum, int screenCount);

// Preview geometry.
inline constexpr int kPictureHeight = 200;
inline constexpr int kBoxGap = 10;
inline constexpr int kMinEdgeGap = 5;
MapRect AllScreensBox(const MapRect& bounds, int width, int height);
MapRect MapRectBetweenFrames(const MapRect& r, const MapRect& from, const MapRect& to);
// frame edge + round(frame size x fraction), sizes exclusive.
MapRect FractionRect(const MapRect& frame, const AreaFractions& f);
// Fractions of `r` inside `frame`, sizes exclusive (the inverse of FractionRect).
AreaFractions FractionsOf(const MapRect& r, const MapRect& frame);
// A point turned about (cx, cy) by `displayAngle` degrees (negative turns
// clockwise on screen), in single precision with truncation.
QPoint TurnPoint(int cx, int cy, QPoint p, int displayAngle);
// The bounding rectangle of two turned corners.
MapRect TurnRect(int cx, int cy, const MapRect& r, int displayAngle);
MapRect NormalizedRect(QPoint a, QPoint b);
// Each edge scaled about (cx, cy).
MapRect ScaleRectAbout(int cx, int cy, const MapRect& r, double fx, double fy);
MapRect FitRectToRatio(const MapRect& bounds, const MapRect& rect, const MapRect& reference);
MapRect KeepRatioOnEdgeDrag(const MapRect& limits, const MapRect& rect, const MapRect& screen, int part);
// One edge of `r` to the point, never nearer than kMinEdgeGap to the opposite edge.
MapRect DragEdge(const MapRect& r, int part, int x, int y);
// `r` moved by (dx, dy), put against the limits where it would pass them.
MapRect MoveWithin(const MapRect& r, int dx, int dy, const MapRect& limits);
MapRect CutToLimits(const MapRect& r, const MapRect& limits);
bool RectContains(const MapRect& r, int x, int y);

// The nine calibration targets of a width x height dialog at `rotateAngle`,
// row by row from the top left; nine (0, 0) for an unknown angle.
std::vector<QPoint> CalibrationTargets(int width, int height, int rotateAngle);
// The covered rectangle cut to the display holding its top-left corner, so
// a right or bottom one past the screen does not spill onto the neighbour.
MapRect CalibrationRect(const MapRect& requested, const std::vector<DisplayInfo>& displays);

}  // namespace penpanel
