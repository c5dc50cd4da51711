#pragma once
// Image-attribute strings ("file='a.png' dest='0,0,24,24' corner='6,6,6,6'"),
// slot placement, nine-patch painting and the icon items of a record.

#include "penpanel/widgets/control_ui.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <array>
#include <memory>

class QIcon;
class QImage;
class QPainter;

namespace penpanel {

// A rectangle value "l,t,r,b"; fewer than three commas gives zeros.
Edges ParseRectValue(const QString& value);
// Returns the file; fills every non-null output (zeros where absent).
QString ParseImageAttr(const QString& attr, Edges* dest, Edges* source, Edges* corner);
QString ParseImageSlotAttr(const QString& attr, sImageSlot& slot);
// Loads the file (never from the resource pack), cropped to the source
// rectangle when one is given; a null image when the file does not load.
std::unique_ptr<QImage> LoadImageByAttr(const QString& attr, Edges* dest, Edges* source, Edges* corner);
// Copy of `image`, cropped to `source` when that is not all zero.
std::unique_ptr<QImage> CropToSource(const QImage& image, const Edges& source);

// Rectangles are inclusive.
QRect CalcImageDestRect(const QRect& paint, const Edges& dest);
std::array<QRect, 9> CalcNinePatchRects(const QRect& rect, const Edges& corner);
void DrawNinePatch(QPainter* painter, const QRect& target, const QImage& image, const Edges& corner);
// An image scaled into an inclusive target, as a nine-patch when a corner is set.
void DrawImageInto(QPainter* painter, const QRect& target, const QImage& image, const Edges& corner);
// Icon item placement: x, y, x2, y2 inside the inclusive rectangle.
QRect CalcIconItemRect(const QRect& paint, int x, int y, int x2, int y2);

struct sIconItem {
  sIconItem();
  sIconItem(std::unique_ptr<QImage> image, int x, int y, int x2, int y2, int cl, int ct, int cr, int cb);
  sIconItem(const QString& attr, int x, int y, int x2, int y2, int cl, int ct, int cr, int cb);
  ~sIconItem();

  void SetImage(std::unique_ptr<QImage> image, int x, int y, int x2, int y2, int cl, int ct, int cr, int cb);
  void SetIcon(std::unique_ptr<QIcon> icon, int x, int y, int x2, int y2, int cl, int ct, int cr, int cb);
  void SetImageFile(const QString& attr, int x, int y, int x2, int y2, int cl, int ct, int cr, int cb);
  void Paint(QPainter* painter, const QRect& paint) const;

  std::unique_ptr<QImage> image;
  std::unique_ptr<QIcon> icon;
  int pos[4] = {0, 0, -1, -1};
  Edges corner;
  QString name;

 private:
  void Store(int x, int y, int x2, int y2, int cl, int ct, int cr, int cb);
};

// A text placed like an icon item; nothing creates one yet.
struct sTextItem {
  sTextItem();
  void Paint(QPainter* painter, const QRect& paint) const;

  QString text;
  int pos[4] = {0, 0, -1, -1};
  QFont font;
  QColor color{0xff00ff00u};
};

}  // namespace penpanel
