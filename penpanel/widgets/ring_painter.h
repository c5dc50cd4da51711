#pragma once
// A radial menu's geometry and sectors: paints the ring and its labelled
// sectors in three passes and finds the sector under a point.

#include "penpanel/widgets/control_ui.h"

#include <QColor>

#include <memory>
#include <vector>

class QPainter;

namespace penpanel {

// One sector: a record without owner plus its angles (degrees, counter-
// clockwise from 3 o'clock as drawArc counts), highlight colour and name.
class ZRingArc : public sProperty_UI {
 public:
  ZRingArc(int start, int span, const QColor& highlight, const QString& name);
  ZRingArc(const ZRingArc& other);

  int start;
  int span;
  QString name;
  QColor highlight;
};

class ZRingPainter {
 public:
  ZRingPainter() = default;
  ZRingPainter(int cx, int cy, int r, int t) : centerX(cx), centerY(cy), radius(r), thickness(t) {}
  ~ZRingPainter();

  void AddArc(const ZRingArc& arc);  // copied in
  void PaintRing(QPainter* painter);
  void PaintArcs(QPainter* painter, int pass);  // 0 normal, 1 hot, 2 selected
  ZRingArc* ArcFromPoint(int x, int y);
  bool HitTestRing(int x, int y) const;
  void Rotate(int degrees);
  ZRingArc* FindArc(const QString& name);
  int GetArcCount() const { return static_cast<int>(m_Arcs.size()); }
  ZRingArc* GetArc(int index);

  int centerX = 0;
  int centerY = 0;
  int radius = 0;
  int thickness = 0;
  QColor ringColor{Qt::transparent};
  QColor borderColor{Qt::transparent};
  bool cornerLabels = false;

 private:
  void PaintLabel(QPainter* painter, const ZRingArc& arc);

  std::vector<std::unique_ptr<ZRingArc>> m_Arcs;
};

}  // namespace penpanel
