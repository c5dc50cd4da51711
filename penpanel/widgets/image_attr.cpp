#include "penpanel/widgets/image_attr.h"

#include <QIcon>
#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace penpanel {
namespace {

// The text between the two quotes after `key`, or a null string.
QString KeyValue(const QString& attr, const QString& key) {
  const int at = attr.indexOf(key);
  if (at < 0) return {};
  const int q1 = attr.indexOf('\'', at + 1);
  if (q1 < 0) return {};
  const int q2 = attr.indexOf('\'', q1 + 1);
  if (q2 < 0) return {};
  return attr.mid(q1 + 1, q2 - q1 - 1);
}

int ToInt(const QString& part) { return part.trimmed().toInt(); }

// One axis of the slot placement: `lo` and `hi` are the dest values.
void PlaceAxis(int from, int to, int lo, int hi, int& outLo, int& outHi) {
  outLo = lo >= 0 ? from + lo : to + lo;
  if (hi == 0) outHi = to - 1;
  else if (hi > 0) outHi = from + hi - 1;
  else outHi = to + hi - 1;
}

// One axis of the icon item placement.
void PlaceIconAxis(int from, int to, int x, int x2, int& outLo, int& outHi) {
  const int w = x2 - x;
  int right;
  if (w == -1) right = to - std::abs(x);
  else if (w >= 0) right = from + w;
  else right = to;
  if (x > 0) {
    outLo = from + x;
    outHi = right + x;
  } else if (x == 0) {
    outLo = from;
    outHi = right;
  } else {
    const int width = right - from + 1;
    outHi = to + x - 1;
    outLo = outHi - width + 1;
  }
}

QRectF Inclusive(const QRect& r) { return QRectF(r.left(), r.top(), r.right() - r.left() + 1, r.bottom() - r.top() + 1); }

}  // namespace

Edges ParseRectValue(const QString& value) {
  const int i1 = value.indexOf(',');
  const int i2 = i1 < 0 ? -1 : value.indexOf(',', i1 + 1);
  const int i3 = i2 < 0 ? -1 : value.indexOf(',', i2 + 1);
  if (i1 < 0 || i2 < 0 || i3 < 0) return {};
  const int i4 = value.indexOf(',', i3 + 1);
  Edges e;
  e.left = ToInt(value.left(i1));
  e.top = ToInt(value.mid(i1 + 1, i2 - i1 - 1));
  e.right = ToInt(value.mid(i2 + 1, i3 - i2 - 1));
  e.bottom = ToInt(i4 < 0 ? value.mid(i3 + 1) : value.mid(i3 + 1, i4 - i3 - 1));
  return e;
}

QString ParseImageAttr(const QString& attr, Edges* dest, Edges* source, Edges* corner) {
  QString s = attr;
  s.remove(' ');
  const QString file = KeyValue(s, "file=");
  if (source) *source = ParseRectValue(KeyValue(s, "source="));
  if (dest) *dest = ParseRectValue(KeyValue(s, "dest="));
  if (corner) *corner = ParseRectValue(KeyValue(s, "corner="));
  return file.isEmpty() ? s : file;
}

QString ParseImageSlotAttr(const QString& attr, sImageSlot& slot) {
  return ParseImageAttr(attr, &slot.dest, &slot.source, &slot.corner);
}

std::unique_ptr<QImage> CropToSource(const QImage& image, const Edges& source) {
  if (source.IsZero()) return std::make_unique<QImage>(image);
  return std::make_unique<QImage>(image.copy(QRect(QPoint(source.left, source.top), QPoint(source.right, source.bottom))));
}

std::unique_ptr<QImage> LoadImageByAttr(const QString& attr, Edges* dest, Edges* source, Edges* corner) {
  Edges src;
  const QString file = ParseImageAttr(attr, dest, &src, corner);
  if (source) *source = src;
  QImage image;
  if (!image.load(file)) return std::make_unique<QImage>();
  return CropToSource(image, src);
}

QRect CalcImageDestRect(const QRect& paint, const Edges& dest) {
  if (dest.IsZero()) return paint;
  int l, r, t, b;
  PlaceAxis(paint.left(), paint.right(), dest.left, dest.right, l, r);
  PlaceAxis(paint.top(), paint.bottom(), dest.top, dest.bottom, t, b);
  return QRect(QPoint(l, t), QPoint(r, b));
}

std::array<QRect, 9> CalcNinePatchRects(const QRect& rc, const Edges& c) {
  const int L = rc.left(), T = rc.top(), R = rc.right(), B = rc.bottom();
  const int xs[3][2] = {{L, L + c.left - 1}, {L + c.left, R - c.right}, {R - c.right + 1, R}};
  const int ys[3][2] = {{T, T + c.top - 1}, {T + c.top, B - c.bottom}, {B - c.bottom + 1, B}};
  std::array<QRect, 9> out;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      out[row * 3 + col] = QRect(QPoint(xs[col][0], ys[row][0]), QPoint(xs[col][1], ys[row][1]));
  return out;
}

void DrawNinePatch(QPainter* painter, const QRect& target, const QImage& image, const Edges& corner) {
  const auto src = CalcNinePatchRects(QRect(0, 0, image.width(), image.height()), corner);
  const auto dst = CalcNinePatchRects(target, corner);
  for (size_t i = 0; i < 9; ++i) {
    if (src[i].width() <= 0 || src[i].height() <= 0 || dst[i].width() <= 0 || dst[i].height() <= 0) continue;
    painter->drawImage(Inclusive(dst[i]), image, QRectF(src[i]));
  }
}

void DrawImageInto(QPainter* painter, const QRect& target, const QImage& image, const Edges& corner) {
  if (image.isNull()) return;
  if (!corner.IsZero()) {
    DrawNinePatch(painter, target, image, corner);
    return;
  }
  painter->drawImage(Inclusive(target), image, QRectF(0, 0, image.width(), image.height()));
}

QRect CalcIconItemRect(const QRect& paint, int x, int y, int x2, int y2) {
  int l, r, t, b;
  PlaceIconAxis(paint.left(), paint.right(), x, x2, l, r);
  PlaceIconAxis(paint.top(), paint.bottom(), y, y2, t, b);
  return QRect(QPoint(l, t), QPoint(r, b));
}

sIconItem::sIconItem() = default;

sIconItem::sIconItem(std::unique_ptr<QImage> img, int x, int y, int x2, int y2, int cl, int ct, int cr, int cb) {
  SetImage(std::move(img), x, y, x2, y2, cl, ct, cr, cb);
}

sIconItem::sIconItem(const QString& attr, int x, int y, int x2, int y2, int cl, int ct, int cr, int cb) {
  SetImageFile(attr, x, y, x2, y2, cl, ct, cr, cb);
}

sIconItem::~sIconItem() = default;

void sIconItem::Store(int x, int y, int x2, int y2, int cl, int ct, int cr, int cb) {
  pos[0] = x;
  pos[1] = y;
  pos[2] = x2;
  pos[3] = y2;
  corner = {cl, ct, cr, cb};
}

void sIconItem::SetImage(std::unique_ptr<QImage> img, int x, int y, int x2, int y2, int cl, int ct, int cr, int cb) {
  icon.reset();
  image = std::move(img);
  Store(x, y, x2, y2, cl, ct, cr, cb);
}

void sIconItem::SetIcon(std::unique_ptr<QIcon> ic, int x, int y, int x2, int y2, int cl, int ct, int cr, int cb) {
  image.reset();
  icon = std::move(ic);
  Store(x, y, x2, y2, cl, ct, cr, cb);
}

void sIconItem::SetImageFile(const QString& attr, int x, int y, int x2, int y2, int cl, int ct, int cr, int cb) {
  icon.reset();
  image = LoadImageByAttr(attr, nullptr, nullptr, nullptr);
  Store(x, y, x2, y2, cl, ct, cr, cb);
}

void sIconItem::Paint(QPainter* painter, const QRect& paint) const {
  const QRect target = CalcIconItemRect(paint, pos[0], pos[1], pos[2], pos[3]);
  if (image) {
    DrawImageInto(painter, target, *image, corner);
  } else if (icon) {
    icon->paint(painter, target, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
  }
}

sTextItem::sTextItem() : font(*GetFont(2)) {}

void sTextItem::Paint(QPainter* painter, const QRect& paint) const {
  if (text.isEmpty()) return;
  painter->drawText(QRectF(CalcIconItemRect(paint, pos[0], pos[1], pos[2], pos[3])), text, QTextOption());
}

}  // namespace penpanel
