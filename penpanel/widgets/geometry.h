#pragma once
// Angle, distance, point-transform and rectangle helpers of the kit's custom
// painters and hit tests. Screen coordinates; angles in degrees; rectangles
// inclusive unless a function says otherwise.

#include <QPoint>
#include <QRect>

#include <vector>

class QImage;

namespace penpanel {

inline constexpr float kPi = 3.1415927f;

float SinDeg(int deg);
float CosDeg(int deg);
int AtanDeg(double x);
int RoundToInt(double x);
int IntSqrt(int a);  // smallest integer whose square is at least a
int IntDistance(int x1, int y1, int x2, int y2);
// Direction of the first point seen from the second, 0-359 clockwise from +x.
int AngleOfPoints(int x1, int y1, int x2, int y2);
float AngleBetween(QPoint o, QPoint p1, QPoint p2);
QPoint PointOnCircle(int cx, int cy, int r, int deg);

void TiltRotatePoint(int cx, int cy, QPoint& p, double angle, double xTilt, double yTilt);
void TransformPoints(int cx, int cy, const std::vector<QPoint>& in, double yTilt, double xTilt, double angle,
                     std::vector<QPoint>& out);
void TiltRotatePointInt(int cx, int cy, QPoint& p, double yTilt, double xTilt, double angle);
QImage* RotateImage(const QImage& image, int deg);  // new heap image, caller owns

inline QPoint MakePoint(int x, int y) { return {x, y}; }
QPoint GetRectCenter(int l, int t, int r, int b);
QRect MakeRectAround(int cx, int cy, int hw, int hh);
QRect MakeRectAroundExcl(int cx, int cy, int hw, int hh);
QRect MapRectByRatio(int ox, int oy, int x1, int y1, int x2, int y2, double rx, double ry);
// The rectangle's right and bottom are exclusive here.
bool PtInRect(int l, int t, int r, int b, int x, int y);
bool PtNear(int x1, int y1, int x2, int y2, int tol);
// 1 top, 5 bottom, 7 left, 3 right edge, 8 inside, -1 outside.
int HitTestRectBorder(int l, int t, int r, int b, int x, int y, int tol);
// Handles 0-7 clockwise from the top-left, 8 inside, -1 outside.
int HitTestRectHandle(int l, int t, int r, int b, int x, int y, int tol);
std::vector<QRect> SplitRectColumns(int l, int t, int r, int b, int n);
std::vector<QRect> SplitRectRows(int l, int t, int r, int b, int n);

}  // namespace penpanel
