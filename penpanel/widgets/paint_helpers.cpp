/*
 * Draws text, lines, frames, grids and soft shadows for custom painted widgets, and restyles,
 * empties or searches widget trees. Colours given as QRgb pass through Opaque, so their alpha byte
 * is ignored, while SkinColor keeps it. Right and bottom edges are inclusive in some helpers and
 * exclusive in others, so check each before sharing coordinates between them. The two Find
 * functions call each other to walk child widgets and layouts together.
 */
#include "penpanel/widgets/paint_helpers.h"

#include "penpanel/base/color_table.h"
#include "penpanel/base/language.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QLayout>
#include <QPainter>
#include <QTextOption>
#include <QWidget>

#include <algorithm>

namespace penpanel {
namespace {

QColor Opaque(QRgb rgb) { return QColor(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

// Line positions of DrawGrid along one axis: the first `rest` gaps are one longer.
template <class Fn>
void GridLines(int from, int to, int n, Fn line) {
  // From 0 to 10 with n = 3, h is 3 and rest is 1, giving lines at 0, 4 and 7. The line at `to` is
  // not produced; DrawGrid closes that side with its frame. n must not be 0, as it is the divisor.
  const int h = (to - from) / n, rest = (to - from) % n;
  int v = from;
  for (int i = 0; i < n; ++i) {
    line(v);
    v += h + (i < rest ? 1 : 0);
  }
}

}  // namespace

QSize GetTextSize(const QString& text, const QFont& font) {
  const QFontMetrics fm(font);
  return {fm.horizontalAdvance(text), fm.height()};
}

void DrawTextAt(const QString& text, QPainter* p, int x, int y, const QColor& color) {
  const QSize size = GetTextSize(text, p->font());
  p->save();
  p->setPen(color);
  p->setBackgroundMode(Qt::TransparentMode);
  // The box is exactly the measured size of the text, so x and y act as its top left corner
  // despite the centring.
  p->drawText(QRect(x, y, size.width(), size.height()), Qt::AlignCenter, text);
  p->restore();
}

void DrawTextInRect(const QString& text, QPainter* p, int l, int t, int r, int b, const QColor& color, bool wrap) {
  p->save();
  p->setPen(color);
  p->setBackgroundMode(Qt::TransparentMode);
  // r and b are inclusive, hence the + 1: l = 0 and r = 99 give a width of 100.
  const QRectF rect(l, t, r - l + 1, b - t + 1);
  QTextOption option(Qt::AlignCenter);
  if (wrap) {
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    p->drawText(rect, text, option);
  } else {
    // Text that is too wide is cut and ends in an ellipsis.
    p->drawText(rect, p->fontMetrics().elidedText(text, Qt::ElideRight, r - l + 1), option);
  }
  p->restore();
}

void DrawLine(QPainter* p, int x1, int y1, int x2, int y2, QRgb color, int width, Qt::PenStyle style, bool rasterOp) {
  p->save();
  p->setPen(QPen(Opaque(color), width, style));
  p->setRenderHint(QPainter::Antialiasing, true);
  // With a dashed or dotted style, opaque mode also paints the gaps, using the painter's
  // background brush.
  p->setBackgroundMode(Qt::OpaqueMode);
  // Combines the pen with the inverted destination bit by bit: a channel of 0xFF drawn over 0xF0
  // becomes 0x0F.
  if (rasterOp) p->setCompositionMode(QPainter::RasterOp_SourceAndNotDestination);
  p->drawLine(x1, y1, x2, y2);
  p->restore();
}

void DrawFrameRect(QPainter* p, int l, int t, int r, int b, QRgb color, int width, Qt::PenStyle style) {
  p->setPen(QPen(Opaque(color), width, style));
  // drawRect with a one pixel pen reaches one pixel past the rectangle's width and height, which
  // the adjustment takes back. With l = 0 and r = 10 the outline lies in columns 0 and 9, so r and
  // b are exclusive. The painter's current brush fills the inside.
  p->drawRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)).adjusted(0, 0, -1, -1));
}

void FillRectWithColor(QPainter* p, int l, int t, int r, int b, QRgb color) {
  // Here r and b are inclusive, unlike in DrawFrameRect and FillEllipse.
  p->fillRect(QRect(QPoint(l, t), QPoint(r, b)), QBrush(Opaque(color), Qt::SolidPattern));
}

void FillEllipse(QPainter* p, int l, int t, int r, int b, int, int, Qt::BrushStyle style, QRgb color) {
  p->save();
  p->setBrush(QBrush(Opaque(color), style));
  p->setPen(Qt::NoPen);
  p->setRenderHint(QPainter::Antialiasing, true);
  p->drawEllipse(QRect(QPoint(l, t), QPoint(r - 1, b - 1)));
  p->restore();
}

void DrawGrid(QPainter* p, int l, int t, int r, int b, int rows, int cols, QRgb color) {
  // Guards the division in GridLines; with no rows or no columns even the outer frame is left out.
  if (rows == 0 || cols == 0) return;
  p->setPen(QPen(Opaque(color), 1, Qt::SolidLine));
  GridLines(t, b, rows, [&](int y) { p->drawLine(l, y, r, y); });
  GridLines(l, r, cols, [&](int x) { p->drawLine(x, t, x, b); });
  DrawFrameRect(p, l, t, r, b, color, 1, Qt::SolidLine);
}

void DrawSelectionFrame(QPainter* p, int l, int t, int r, int b, QRgb color) {
  DrawFrameRect(p, l, t, r, b, color, 1, Qt::SolidLine);
  const int cx = (l + r) / 2, cy = (t + b) / 2;
  const QPoint handles[8] = {{l, t}, {cx, t}, {r, t}, {r, cy}, {r, b}, {cx, b}, {l, b}, {l, cy}};
  // Each handle is 10 by 10 pixels around its point: x = 50 covers 45 to 54. Handles reach up to 5
  // pixels outside the frame, so the clip region needs that much room.
  for (QPoint h : handles) p->fillRect(QRect(QPoint(h.x() - 5, h.y() - 5), QPoint(h.x() + 4, h.y() + 4)), Opaque(color));
}

QColor SkinColor(const char* name) { return QColor::fromRgba(GetColor(name)); }

void SetWidgetBkColor(QWidget* widget, const QColor& color) {
  // Without this a child widget does not paint its palette's window brush, and the colour would
  // not show.
  widget->setAutoFillBackground(true);
  QPalette pal = widget->palette();
  pal.setBrush(QPalette::All, QPalette::Window, QBrush(color, Qt::SolidPattern));
  widget->setPalette(pal);
}

QGraphicsDropShadowEffect* SetDropShadow(QWidget* widget, QRgb color) {
  auto* effect = new QGraphicsDropShadowEffect(widget);
  effect->setOffset(0, 0);
  effect->setColor(Opaque(color));
  effect->setBlurRadius(10);
  // The widget takes ownership and deletes an effect it had before. Offset, colour handling and
  // blur radius are repeated in RoundedRectShadow, so change both together.
  widget->setGraphicsEffect(effect);
  return effect;
}

QImage RoundedRectShadow(const QSize& size, int radius, QRgb color) {
  // A size of 100 by 40 gives a picture of 120 by 60, with the shape inset by the margin plus one
  // pixel.
  const QSize whole = size + QSize(2 * kDropShadowMargin, 2 * kDropShadowMargin);
  // The shape as the kit fills a rounded background (one pixel in, antialiased).
  QImage shape(whole, QImage::Format_ARGB32_Premultiplied);
  shape.fill(Qt::transparent);
  {
    // The inner block ends this painter before the image is turned into a pixmap.
    QPainter p(&shape);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QColor(Qt::transparent));
    p.setBrush(Opaque(color));
    p.drawRoundedRect(QRectF(kDropShadowMargin + 1, kDropShadowMargin + 1, size.width() - 2, size.height() - 2),
                      radius, radius, Qt::AbsoluteSize);
  }
  // The same effect SetDropShadow gives a widget, run once on the shape.
  QGraphicsScene scene(QRectF(QPointF(0, 0), QSizeF(whole)));
  // The scene owns the item and the item owns its effect, so both go when the scene leaves scope.
  QGraphicsPixmapItem* item = scene.addPixmap(QPixmap::fromImage(shape));
  auto* effect = new QGraphicsDropShadowEffect();
  effect->setOffset(0, 0);
  effect->setColor(Opaque(color));
  effect->setBlurRadius(10);
  item->setGraphicsEffect(effect);
  QImage out(whole, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  {
    QPainter p(&out);
    // Source and target have the same size, so the scene is rendered without scaling.
    scene.render(&p, QRectF(QPointF(0, 0), QSizeF(whole)), scene.sceneRect());
  }
  // The effect drew the shape over its shadow in the same colour: take the shape
  // out again, so the widget's own edge lies over the shadow alone.
  const QColor c = Opaque(color);
  for (int y = 0; y < whole.height(); ++y) {
    auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
    const auto* s = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
    for (int x = 0; x < whole.width(); ++x) {
      const int as = qAlpha(s[x]);
      // Undoes source-over blending, where out = as + shadow * (255 - as) / 255. With as = 128 and
      // a shadow of 100, out is 178, and (178 - 128) * 255 / 127 gives 100 back. Fully opaque
      // shape pixels become 0, which also avoids dividing by zero; the clamp absorbs rounding.
      const int ab = as >= 255 ? 0 : std::clamp((qAlpha(o[x]) - as) * 255 / (255 - as), 0, 255);
      // The format is premultiplied, so each channel must be scaled by the alpha.
      o[x] = qRgba(c.red() * ab / 255, c.green() * ab / 255, c.blue() * ab / 255, ab);
    }
  }
  return out;
}

void DeleteChildWidgets(QWidget* widget) {
  // Works on a copy, because setParent(nullptr) removes the child from the widget's own list. Only
  // direct child widgets are deleted; layouts and other objects stay.
  const QObjectList children = widget->children();
  for (QObject* child : children) {
    if (auto* w = qobject_cast<QWidget*>(child)) {
      w->setParent(nullptr);
      delete w;
    }
  }
}

void ClearLayout(QLayout* layout) {
  if (!layout) return;
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->setParent(nullptr);
      delete w;
    } else if (QLayout* nested = item->layout()) {
      ClearLayout(nested);
    }
    // takeAt passed ownership to this loop. For a nested layout the item is the layout itself, so
    // this deletes it once it has been emptied; the outermost layout survives.
    delete item;
  }
}

bool IsChildObject(QObject* object, QObject* parent, bool recursive) {
  if (!object || !parent) return false;
  const auto found = parent->findChildren<QObject*>(QString(), recursive ? Qt::FindChildrenRecursively
                                                                        : Qt::FindDirectChildrenOnly);
  return found.contains(object);
}

QWidget* FindChildWidget(QWidget* widget, const QString& name, bool recursive) {
  if (!widget) return nullptr;
  for (QObject* child : widget->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w) continue;
    if (w->objectName() == name) return w;
    if (recursive)
      if (QWidget* found = FindChildWidget(w, name, true)) return found;
  }
  return FindLayoutWidget(widget->layout(), name, recursive);
}

QWidget* FindLayoutWidget(QLayout* layout, const QString& name, bool recursive) {
  if (!layout) return nullptr;
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (QWidget* w = item->widget()) {
      if (w->objectName() == name) return w;
      if (recursive)
        if (QWidget* found = FindChildWidget(w, name, true)) return found;
    } else if (QLayout* nested = item->layout(); nested && recursive) {
      if (QWidget* found = FindLayoutWidget(nested, name, true)) return found;
    }
  }
  return nullptr;
}

QString FormatByteSize(qint64 count) {
  if (count < 1024) return Translate("%2B").arg(count);
  // 1536 gives 1.50 and 1048575 rounds to 1024.00, still in this unit. The template goes through
  // Translate before the number is filled in.
  if (count < 1048576) return Translate("%2K").arg(count / 1024.0, 0, 'f', 2);
  return Translate("%2M").arg(count / 1048576.0, 0, 'f', 2);
}

}  // namespace penpanel
