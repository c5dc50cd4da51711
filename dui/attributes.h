#pragma once
// Attribute texts of the kit: colours ("#FF434345", "0xff434345"), rectangles
// and sizes ("1,2,3,4"), and image descriptions: a bare file name, or
// "file='x.png' source='l,t,r,b' corner='l,t,r,b' dest='l,t,r,b'".

#include "dui/ui_defs.h"

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace dui {

std::optional<DWORD> ParseColor(const QString& text);
// "l,t,r,b" as four integers; missing numbers are 0, nothing parseable is nullopt.
std::optional<QMargins> ParseRectValues(const QString& text);
std::optional<QSize> ParseSize(const QString& text);
bool ParseBool(const QString& text);

// One image description.
struct ImageAttr {
  QString file;
  std::optional<QRect> source;  // part of the picture (right/bottom exclusive)
  QMargins corner;              // nine-patch borders kept unscaled
  std::optional<QRect> dest;    // inside the control, relative to its top-left
  int fade = 255;
  bool valid = false;
};
ImageAttr ParseImageAttr(const QString& text);

// A rectangle given as left, top, right, bottom.
inline QRect RectFromLTRB(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }

}  // namespace dui
