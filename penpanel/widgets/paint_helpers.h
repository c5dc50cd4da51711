#pragma once
// Small painting primitives of the kit's custom painters, and helpers that
// style or search a widget tree. Painting helpers that change the painter's
// state restore it, except DrawFrameRect, which leaves its pen set.

#include <QColor>
#include <QImage>
#include <QPen>
#include <QSize>
#include <QString>

class QFont;
class QGraphicsDropShadowEffect;
class QLayout;
class QObject;
class QPainter;
class QWidget;

namespace penpanel {

QSize GetTextSize(const QString& text, const QFont& font);  // advance width, line height
void DrawTextAt(const QString& text, QPainter* p, int x, int y, const QColor& color);
void DrawTextInRect(const QString& text, QPainter* p, int l, int t, int r, int b, const QColor& color, bool wrap);
void DrawLine(QPainter* p, int x1, int y1, int x2, int y2, QRgb color, int width, Qt::PenStyle style, bool rasterOp);
void DrawFrameRect(QPainter* p, int l, int t, int r, int b, QRgb color, int width, Qt::PenStyle style);
void FillRectWithColor(QPainter* p, int l, int t, int r, int b, QRgb color);
void FillEllipse(QPainter* p, int l, int t, int r, int b, int unused1, int unused2, Qt::BrushStyle style, QRgb color);
void DrawGrid(QPainter* p, int l, int t, int r, int b, int rows, int cols, QRgb color);
void DrawSelectionFrame(QPainter* p, int l, int t, int r, int b, QRgb color);

// The skin's colour of that name, alpha included (transparent when the skin
// does not name it).
QColor SkinColor(const char* name);
void SetWidgetBkColor(QWidget* widget, const QColor& color);
QGraphicsDropShadowEffect* SetDropShadow(QWidget* widget, QRgb color);  // owned by the widget
// The shadow SetDropShadow casts around a widget of `size` whose background is
// a rounded rectangle of `radius`, made once as a picture `kDropShadowMargin`
// larger on every side. A parent paints it under such a widget that repaints
// often: an effect renders its widget again and blurs it for every repaint.
inline constexpr int kDropShadowMargin = 10;
QImage RoundedRectShadow(const QSize& size, int radius, QRgb color);
void DeleteChildWidgets(QWidget* widget);
void ClearLayout(QLayout* layout);
bool IsChildObject(QObject* object, QObject* parent, bool recursive);
QWidget* FindChildWidget(QWidget* widget, const QString& name, bool recursive);
QWidget* FindLayoutWidget(QLayout* layout, const QString& name, bool recursive);
QString FormatByteSize(qint64 count);

}  // namespace penpanel
