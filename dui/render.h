#pragma once
// Drawing helpers of the kit: colours, rounded fills and borders, skin images
// from attribute texts (source slicing, nine-patch corners, dest rectangles)
// and text with the DrawText style bits.

#include "dui/attributes.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace dui {

class CPaintManagerUI;

inline QColor ToQColor(DWORD argb) { return QColor::fromRgba(argb); }

class CRenderEngine {
 public:
  static void DrawColor(QPainter& p, const QRect& rc, DWORD color, const QSize& round = {});
  static void DrawBorder(QPainter& p, const QRect& rc, int size, DWORD color, const QSize& round = {});
  // Draws `image` (an attribute text) over `rcItem`; false when the picture
  // is not in the manager's resource zip.
  static bool DrawImageString(QPainter& p, CPaintManagerUI& pm, const QRect& rcItem, const QString& image);
  // Draws a picture into `dest`, keeping `corner` unscaled (nine-patch).
  static void DrawImage(QPainter& p, const QImage& img, const QRect& dest, const QRect& source,
                        const QMargins& corner, int fade = 255);
  // Text with DT_ style bits: single line (with end ellipsis) or word break,
  // aligned by the horizontal and vertical bits.
  static void DrawText(QPainter& p, const QRect& rc, const QString& text, DWORD color, const QFont& font,
                       uint32_t style);
  // Width and height of `text` on one line in `font`.
  static QSize MeasureText(const QFont& font, const QString& text);
  // Qt alignment and flags for DrawText bits (exposed for the tests).
  static int QtTextFlags(uint32_t style);
};

}  // namespace dui
