#include "penpanel/widgets/tree_ctrl.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <functional>

namespace penpanel {
namespace {

constexpr int kTopMargin = 10;

using Items = std::vector<std::unique_ptr<ZTreeItem>>;

// Visits the visible rows top-down: (item, x, top); false from `fn` stops
// the walk at every level.
bool ForEachRow(const Items& items, int x, int& top, const std::function<bool(ZTreeItem&, int, int)>& fn) {
  for (const auto& item : items) {
    if (!fn(*item, x, top)) return false;
    top += item->RowHeight();
    if (item->expanded && !ForEachRow(item->children, x + item->indent, top, fn)) return false;
  }
  return true;
}

void ResetLooks(const Items& items) {
  for (const auto& item : items) item->SetLook(ZTreeItem::kNormal, true);
}

}  // namespace

int ZTreeItem::RowHeight() const { return iconHeight && icon ? icon->height() + 10 : m_RowHeight; }

void ZTreeItem::SetRowHeight(int height) {
  if (height > 10) m_RowHeight = height;
}

int ZTreeItem::ItemWidth() const {
  return (icon ? icon->width() + 7 : 5) + QFontMetrics(font).horizontalAdvance(text);
}

int ZTreeItem::TotalHeight() const {
  int total = RowHeight();
  if (expanded)
    for (const auto& child : children) total += child->TotalHeight();
  return total;
}

void ZTreeItem::SetLook(int newLook, bool descendants) {
  look = newLook;
  if (descendants)
    for (const auto& child : children) child->SetLook(newLook, true);
}

ZTreeCtrl::ZTreeCtrl(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }
ZTreeCtrl::~ZTreeCtrl() = default;

ZTreeItem* ZTreeCtrl::AddItem(const QString& text) {
  m_Items.push_back(std::make_unique<ZTreeItem>());
  m_Items.back()->text = text;
  update();
  return m_Items.back().get();
}

ZTreeItem* ZTreeCtrl::AddChild(ZTreeItem* parent, const QString& text) {
  if (!parent) return AddItem(text);
  parent->children.push_back(std::make_unique<ZTreeItem>());
  ZTreeItem* item = parent->children.back().get();
  item->text = text;
  item->parent = parent;
  update();
  return item;
}

void ZTreeCtrl::Clear() {
  m_Items.clear();
  m_Current = nullptr;
  update();
}

void ZTreeCtrl::SetRowHeight(int height) {
  std::function<void(const Items&)> set = [&](const Items& items) {
    for (const auto& item : items) {
      item->SetRowHeight(height);
      set(item->children);
    }
  };
  set(m_Items);
  update();
}

ZTreeItem* ZTreeCtrl::ItemAt(QPoint pos) {
  ZTreeItem* hit = nullptr;
  int top = kTopMargin;
  ForEachRow(m_Items, 0, top, [&](ZTreeItem& item, int x, int y) {
    const QRect row = fullRowHit ? QRect(0, y, width(), item.RowHeight()) : QRect(x, y, item.ItemWidth(), item.RowHeight());
    if (row.contains(pos)) hit = &item;
    return hit == nullptr;
  });
  return hit;
}

void ZTreeCtrl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (bkImage && !bkImage->isNull()) p.drawImage(rect(), *bkImage);
  else p.fillRect(rect(), bkColor);
  int top = kTopMargin;
  ForEachRow(m_Items, 0, top, [&](ZTreeItem& item, int x, int y) {
    const int h = item.RowHeight();
    if (y > height()) return false;
    if (y + h >= 0) {
      const QImage* image = item.look == ZTreeItem::kHot        ? item.hotBkImage.get()
                            : item.look == ZTreeItem::kSelected ? item.selectedBkImage.get()
                                                                : item.normalBkImage.get();
      const QColor color = item.look == ZTreeItem::kHot        ? item.hotColor
                           : item.look == ZTreeItem::kSelected ? item.selectedColor
                                                               : item.normalColor;
      const QRect band = item.look == ZTreeItem::kNormal ? QRect(x, y, item.ItemWidth(), h) : QRect(0, y, width(), h);
      if (image && !image->isNull()) p.drawImage(band, *image);
      else p.fillRect(band, color);
      int textX = x + 5;
      if (item.icon && !item.icon->isNull()) {
        const int side = h - 10;
        p.drawImage(QRect(x + 5, y + 5, side, side), *item.icon);
        textX = x + 5 + side + 4;
      }
      p.setFont(item.font);
      p.setPen(item.textColor);
      p.drawText(QRect(textX, y, width() - textX, h), Qt::AlignVCenter | Qt::AlignLeft, item.text);
    }
    return true;
  });
}

void ZTreeCtrl::mousePressEvent(QMouseEvent* e) {
  ZTreeItem* item = ItemAt(e->pos());
  if (!item || !item->selectable || item == m_Current) return;
  ResetLooks(m_Items);
  item->look = ZTreeItem::kSelected;
  m_Current = item;
  update();
  emit CurrentItemChanged(this);
}

void ZTreeCtrl::mouseMoveEvent(QMouseEvent* e) {
  ZTreeItem* item = ItemAt(e->pos());
  ResetLooks(m_Items);
  if (item) item->look = ZTreeItem::kHot;
  update();
}

}  // namespace penpanel
