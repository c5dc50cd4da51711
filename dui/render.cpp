#include "dui/render.h"

#include "dui/paint_manager.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace dui {

void CRenderEngine::DrawColor(QPainter& p, const QRect& rc, DWORD color, const QSize& round) {
  if ((color >> 24) == 0 || rc.isEmpty()) return;
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(ToQColor(color));
  if (round.width() > 0 || round.height() > 0) {
    p.setRenderHint(QPainter::Antialiasing);
    p.drawRoundedRect(QRectF(rc), round.width() / 2.0, round.height() / 2.0);
  } else {
    p.drawRect(rc);
  }
  p.restore();
}

void CRenderEngine::DrawBorder(QPainter& p, const QRect& rc, int size, DWORD color, const QSize& round) {
  if (size <= 0 || (color >> 24) == 0 || rc.isEmpty()) return;
  p.save();
  QPen pen(ToQColor(color));
  pen.setWidth(size);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // the pen is centred on the path: keep the whole border inside rc
  QRectF r = QRectF(rc).adjusted(size / 2.0, size / 2.0, -size / 2.0, -size / 2.0);
  if (round.width() > 0 || round.height() > 0) {
    p.setRenderHint(QPainter::Antialiasing);
    p.drawRoundedRect(r, round.width() / 2.0, round.height() / 2.0);
  } else {
    p.drawRect(r);
  }
  p.restore();
}

bool CRenderEngine::DrawImageString(QPainter& p, CPaintManagerUI& pm, const QRect& rcItem, const QString& image) {
  ImageAttr a = ParseImageAttr(image);
  if (!a.valid) return false;
  QImage img = pm.GetImage(a.file);
  if (img.isNull()) return false;
  QRect source = a.source ? a.source->intersected(img.rect()) : img.rect();
  QRect dest = rcItem;
  if (a.dest) {
    dest = a.dest->translated(rcItem.topLeft()).intersected(rcItem);
  }
  if (source.isEmpty() || dest.isEmpty()) return true;
  DrawImage(p, img, dest, source, a.corner, a.fade);
  return true;
}

void CRenderEngine::DrawImage(QPainter& p, const QImage& img, const QRect& dest, const QRect& source,
                              const QMargins& corner, int fade) {
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (fade < 255) p.setOpacity(fade / 255.0);
  const int l = std::min(corner.left(), std::min(source.width(), dest.width()) / 2);
  const int r = std::min(corner.right(), std::min(source.width(), dest.width()) / 2);
  const int t = std::min(corner.top(), std::min(source.height(), dest.height()) / 2);
  const int b = std::min(corner.bottom(), std::min(source.height(), dest.height()) / 2);
  if (l == 0 && r == 0 && t == 0 && b == 0) {
    p.drawImage(QRectF(dest), img, QRectF(source));
    p.restore();
    return;
  }
  // three columns and three rows: corners unscaled, edges stretched one way, the middle both
  const int sx[4] = {source.left(), source.left() + l, source.right() + 1 - r, source.right() + 1};
  const int sy[4] = {source.top(), source.top() + t, source.bottom() + 1 - b, source.bottom() + 1};
  const int dx[4] = {dest.left(), dest.left() + l, dest.right() + 1 - r, dest.right() + 1};
  const int dy[4] = {dest.top(), dest.top() + t, dest.bottom() + 1 - b, dest.bottom() + 1};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      QRect s(QPoint(sx[col], sy[row]), QPoint(sx[col + 1] - 1, sy[row + 1] - 1));
      QRect d(QPoint(dx[col], dy[row]), QPoint(dx[col + 1] - 1, dy[row + 1] - 1));
      if (s.isEmpty() || d.isEmpty()) continue;
      p.drawImage(QRectF(d), img, QRectF(s));
    }
  }
  p.restore();
}

int CRenderEngine::QtTextFlags(uint32_t style) {
  int flags = 0;
  if (style & DT_CENTER) flags |= Qt::AlignHCenter;
  else if (style & DT_RIGHT) flags |= Qt::AlignRight;
  else flags |= Qt::AlignLeft;
  if (style & DT_SINGLELINE) {
    if (style & DT_VCENTER) flags |= Qt::AlignVCenter;
    else if (style & DT_BOTTOM) flags |= Qt::AlignBottom;
    else flags |= Qt::AlignTop;
    flags |= Qt::TextSingleLine;
  } else {
    // DrawText centres vertically only single lines; wrapped text starts at the top
    flags |= Qt::AlignTop;
    if (style & DT_WORDBREAK) flags |= Qt::TextWordWrap;
  }
  return flags;
}

void CRenderEngine::DrawText(QPainter& p, const QRect& rc, const QString& text, DWORD color, const QFont& font,
                             uint32_t style) {
  if (text.isEmpty() || rc.isEmpty()) return;
  p.save();
  p.setFont(font);
  p.setPen(ToQColor(color));
  QString shown = text;
  if ((style & DT_SINGLELINE) && (style & DT_END_ELLIPSIS)) {
    shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, rc.width());
  }
  int flags = QtTextFlags(style);
  if (!(style & DT_SINGLELINE) && (style & DT_VCENTER)) {
    // our wrapped texts are centred as a block: measure, then place
    QRect bound = QFontMetrics(font).boundingRect(rc, flags, shown);
    QRect placed = rc;
    if (bound.height() < rc.height()) placed.setTop(rc.top() + (rc.height() - bound.height()) / 2);
    p.setClipRect(rc, Qt::IntersectClip);
    p.drawText(placed, flags, shown);
  } else {
    p.setClipRect(rc, Qt::IntersectClip);
    p.drawText(rc, flags, shown);
  }
  p.restore();
}

QSize CRenderEngine::MeasureText(const QFont& font, const QString& text) {
  QFontMetrics fm(font);
  return QSize(fm.horizontalAdvance(text), fm.height());
}

}  // namespace dui
