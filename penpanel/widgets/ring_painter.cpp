#include "penpanel/widgets/ring_painter.h"

#include "penpanel/widgets/geometry.h"
#include "penpanel/widgets/paint_helpers.h"

#include <QPainter>

namespace penpanel {
namespace {

QRectF CircleRect(int cx, int cy, int r) { return QRectF(cx - r, cy - r, 2 * r, 2 * r); }

}  // namespace

ZRingArc::ZRingArc(int s, int sp, const QColor& hl, const QString& n)
    : sProperty_UI(nullptr), start(s), span(sp), name(n), highlight(hl) {}

ZRingArc::ZRingArc(const ZRingArc& o)
    : sProperty_UI(nullptr), start(o.start), span(o.span), name(o.name), highlight(o.highlight) {
  // The fields a sector uses; images and icon items are not copied.
  state = o.state;
  selected = o.selected;
  bkColor = o.bkColor;
  hotBkColor = o.hotBkColor;
  textColor = o.textColor;
  fontIndex = o.fontIndex;
  text = o.text;
}

ZRingPainter::~ZRingPainter() = default;

void ZRingPainter::AddArc(const ZRingArc& arc) { m_Arcs.push_back(std::make_unique<ZRingArc>(arc)); }

void ZRingPainter::PaintRing(QPainter* p) {
  p->setRenderHint(QPainter::Antialiasing, true);
  QPen body(ringColor, thickness - 2, Qt::SolidLine, Qt::FlatCap);
  p->setPen(body);
  p->setBrush(Qt::NoBrush);
  p->drawArc(CircleRect(centerX, centerY, radius - 1 - (thickness - 2) / 2), 0, 360 * 16);
  p->save();
  PaintArcs(p, 0);
  p->setPen(QPen(borderColor, 1, Qt::SolidLine, Qt::FlatCap));
  p->setBrush(Qt::NoBrush);
  p->drawArc(CircleRect(centerX, centerY, radius - 1), 0, 360 * 16);
  PaintArcs(p, 1);
  PaintArcs(p, 2);
  p->restore();
}

void ZRingPainter::PaintArcs(QPainter* p, int pass) {
  for (const auto& arc : m_Arcs) {
    const bool take = (pass == 0 && arc->state == 0) || (pass == 1 && arc->state == 1) || (pass == 2 && arc->selected);
    if (!take) continue;
    p->setPen(QPen(pass == 0 ? arc->bkColor : arc->hotBkColor, thickness, Qt::SolidLine, Qt::FlatCap));
    p->drawArc(CircleRect(centerX, centerY, radius - thickness / 2), arc->start * 16, arc->span * 16);
    if (arc->state == 1 || arc->selected) {
      p->setPen(QPen(arc->highlight, 10, Qt::SolidLine, Qt::FlatCap));
      p->drawArc(CircleRect(centerX, centerY, radius - 5), arc->start * 16, arc->span * 16);
    }
    PaintLabel(p, *arc);
  }
}

void ZRingPainter::PaintLabel(QPainter* p, const ZRingArc& arc) {
  const int d = 2 * radius;
  const QFont& font = *GetFont(arc.fontIndex);
  p->setFont(font);
  QPoint anchor = PointOnCircle(centerX, centerY, (d - thickness) / 2, -(arc.span / 2) - arc.start);
  const int a = (d / 3 - 20) / 2, b = (d / 4 - 20) / 2;
  if (cornerLabels) {
    int hw = b, hh = b;
    switch (arc.start) {
      case 45: anchor.ry() += 10; hw = a; hh = b; break;
      case 135: anchor.rx() += 10; hw = b; hh = a; break;
      case 225: anchor.ry() -= 10; hw = a; hh = b; break;
      case 315: anchor.rx() -= 10; hw = b; hh = a; break;
      default: break;
    }
    const QRect box = MakeRectAround(anchor.x(), anchor.y(), hw, hh);
    DrawTextInRect(arc.text, p, box.left(), box.top(), box.right(), box.bottom(), arc.textColor, true);
  } else {
    const int hh = GetTextSize(arc.text, font).height() / 2;
    const QRect box = MakeRectAround(anchor.x(), anchor.y(), b, hh);
    DrawTextInRect(arc.text, p, box.left(), box.top(), box.right(), box.bottom(), arc.textColor, false);
  }
}

bool ZRingPainter::HitTestRing(int x, int y) const {
  const int dist = IntDistance(centerX, centerY, x, y);
  return radius - thickness <= dist && dist <= radius;
}

ZRingArc* ZRingPainter::ArcFromPoint(int x, int y) {
  if (!HitTestRing(x, y)) return nullptr;
  const int phi = AngleOfPoints(centerX, centerY, x, y);
  int theta = (-phi - 180) % 360;
  if (theta < 0) theta += 360;
  for (const auto& arc : m_Arcs) {
    int o = theta - arc->start;
    if (o < 0) o += 360;
    if (o <= arc->span) return arc.get();
  }
  return nullptr;
}

void ZRingPainter::Rotate(int degrees) {
  for (const auto& arc : m_Arcs) {
    if (degrees > 0) {
      arc->start = (arc->start + degrees) % 360;
    } else {
      arc->start += degrees;
      if (arc->start < 0) arc->start += 360;
    }
  }
}

ZRingArc* ZRingPainter::FindArc(const QString& arcName) {
  for (const auto& arc : m_Arcs)
    if (arc->name == arcName) return arc.get();
  return nullptr;
}

ZRingArc* ZRingPainter::GetArc(int index) {
  if (index < 0 || index >= GetArcCount()) return nullptr;
  return m_Arcs[index].get();
}

}  // namespace penpanel
