#pragma once
// The arithmetic of the precise-mode overlay and the pen data window, apart
// from their widgets.

#include <json/value.h>

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

namespace penpanel {

// Precise-mode levels run from 1 (largest area) to 5.
int ClampPreciseLevel(int level);
// The area's share of the screen's width and height for a level.
float PreciseAreaScale(int level);

struct PreciseArea {
  int width = 0;   // area width and height in pixels
  int height = 0;
  int left = 0;    // area edges relative to the screen's top-left corner
  int top = 0;
  float fLeft = 0, fRight = 0, fTop = 0, fBottom = 0;  // fractions of the screen
};
// The area around `cursor` on `screen`: the cursor keeps its relative place.
PreciseArea ComputePreciseArea(int level, const QRect& screen, const QPoint& cursor);

// The window's size from WintabMapMode.ini's "PrimaryPenDataWndSize".
inline constexpr int kPenDataDefaultW = 1000;
inline constexpr int kPenDataDefaultH = 700;
QSize PenDataWndSize(const Json::Value& ini);
QSize ReadPenDataWndSize(const QString& iniPath);

// The data label's text of one sample.
QString PenDataText(const Json::Value& sample);
// The pressure as a fraction of the maximum; 0 for a maximum of 0 or less.
float PressureFraction(const Json::Value& sample);
// The bar's value for a fraction.
int PressureBarValue(float fraction, int barMax = 300);

// How many samples a graph as wide as `pixmapWidth` keeps (no pixmap: below 0).
int GraphCapacity(int pixmapWidth);
// The ten grid lines' y, bottom up, of a graph `height` high.
std::vector<int> GraphGridYs(int height);

}  // namespace penpanel
