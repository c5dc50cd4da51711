/*
 * Implements the containers that own child controls and pass layout, hit testing, name lookup and
 * painting down the tree. A parent calls SetPos with a rectangle; the container stores it, takes
 * off its inset and gives the children their own rectangles, which recurses through nested
 * containers. The two boxes first collect the wishes of their visible children, let ShareExtents
 * settle the main axis, then place them one after another. The tab layout deals with its current
 * page alone. Changes to children or spacing call NeedParentUpdate.
 */
#include "dui/layout.h"

#include "dui/attributes.h"
#include "dui/paint_manager.h"

#include <QPainter>

#include <algorithm>

namespace dui {

CContainerUI::~CContainerUI() = default;

QString CContainerUI::GetClass() const { return "ContainerUI"; }

void* CContainerUI::GetInterface(const QString& name) {
  return name == "Container" ? this : CControlUI::GetInterface(name);
}

bool CContainerUI::Add(CControlUI* control) { return AddAt(control, GetCount()); }

// An index equal to the count appends. When the call returns false nothing was stored, so the
// control still belongs to the caller.
bool CContainerUI::AddAt(CControlUI* control, int index) {
  if (!control || index < 0 || index > GetCount()) {
    return false;
  }
  m_items.insert(m_items.begin() + index, std::unique_ptr<CControlUI>(control));
  // Without a manager the child just learns its parent; the manager reaches it later, when
  // SetManager runs on this container and is passed down.
  if (m_pManager) control->SetManager(m_pManager, this, true);
  else control->SetManager(nullptr, this, false);
  NeedParentUpdate();
  return true;
}

// Destroys the control, so the caller's pointer is dead after a true result. Direct children alone
// are searched, not deeper descendants.
bool CContainerUI::Remove(CControlUI* control) {
  auto it = std::find_if(m_items.begin(), m_items.end(), [control](auto& p) { return p.get() == control; });
  if (it == m_items.end()) return false;
  m_items.erase(it);
  NeedParentUpdate();
  return true;
}

void CContainerUI::RemoveAll() {
  m_items.clear();
  NeedParentUpdate();
}

CControlUI* CContainerUI::GetItemAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_items[static_cast<size_t>(index)].get();
}

int CContainerUI::GetItemIndex(CControlUI* control) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (m_items[static_cast<size_t>(i)].get() == control) return i;
  }
  return -1;
}

void CContainerUI::SetInset(const QMargins& m) {
  m_rcInset = m;
  NeedParentUpdate();
}

void CContainerUI::SetChildPadding(int p) {
  m_iChildPadding = std::max(0, p);
  NeedParentUpdate();
}

void CContainerUI::SetAttribute(const QString& name, const QString& value) {
  if (name == "inset") {
    if (auto m = ParseRectValues(value)) SetInset(*m);
  } else if (name == "childpadding") {
    SetChildPadding(value.toInt());
  } else {
    CControlUI::SetAttribute(name, value);
  }
}

void CContainerUI::SetManager(CPaintManagerUI* manager, CContainerUI* parent, bool init) {
  CControlUI::SetManager(manager, parent, init);
  // Children get this container as their parent, not the parent that was passed in, and containers
  // among them repeat the step for their own children.
  for (auto& item : m_items) item->SetManager(manager, this, init);
}

void CContainerUI::SetFloatPos(CControlUI* child) {
  // negative positions count from the right and bottom edges
  QPoint xy = child->GetFixedXY();
  int w = child->GetFixedWidth();
  int h = child->GetFixedHeight();
  // QRect::right() is the last column inside, hence the + 1: in a container from x 0 with width
  // 200, a position of -30 gives a left of 199 + 1 - 30 = 170. The full rectangle counts here,
  // without the inset.
  int left = xy.x() >= 0 ? m_rcItem.left() + xy.x() : m_rcItem.right() + 1 + xy.x();
  int top = xy.y() >= 0 ? m_rcItem.top() + xy.y() : m_rcItem.bottom() + 1 + xy.y();
  child->SetPos(RectFromLTRB(left, top, left + w, top + h));
}

// Plain containers stack their children: each visible one that does not float gets the whole inner
// rectangle less its own padding. Hidden children keep their old rectangle.
void CContainerUI::SetPos(const QRect& rc) {
  CControlUI::SetPos(rc);
  QRect inner = rc.marginsRemoved(m_rcInset);
  for (auto& item : m_items) {
    if (!item->IsVisible()) continue;
    if (item->IsFloat()) {
      SetFloatPos(item.get());
    } else {
      item->SetPos(inner.marginsRemoved(item->GetPadding()));
    }
  }
}

// Gives the deepest control under the point, or this container when no child claims it. A child
// reaching beyond the container cannot be hit there, as the rectangle is checked first.
CControlUI* CContainerUI::FindControlAt(const QPoint& pt) {
  if (!IsVisible() || !m_rcItem.contains(pt)) return nullptr;
  // later children paint over earlier ones, so they are hit first
  for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
    if (CControlUI* hit = (*it)->FindControlAt(pt)) return hit;
  }
  return this;
}

CControlUI* CContainerUI::FindControlByName(const QString& name) {
  // The container itself comes first, then its children depth first, so the earliest match wins
  // when a name occurs twice.
  if (GetName() == name) return this;
  for (auto& item : m_items) {
    if (CControlUI* hit = item->FindControlByName(name)) return hit;
  }
  return nullptr;
}

void CContainerUI::DoPaint(QPainter& p, const QRect& rcPaint) {
  if (!IsVisible() || !rcPaint.intersects(m_rcItem)) return;
  CControlUI::DoPaint(p, rcPaint);
  p.save();
  // IntersectClip keeps the clip set by outer containers; replacing it would let children paint
  // outside an ancestor. The save and restore pair keeps this clip from reaching the siblings
  // painted next.
  p.setClipRect(m_rcItem, Qt::IntersectClip);
  for (auto& item : m_items) item->DoPaint(p, rcPaint);
  p.restore();
}

void CContainerUI::SetVisible(bool visible) { CControlUI::SetVisible(visible); }

namespace {

// One axis of a box: shares `room` among the items, fixed ones first.
// `fixed[i]` > 0 is a fixed extent; 0 asks for a share, bounded by min/max.
std::vector<int> ShareExtents(const std::vector<int>& fixed, const std::vector<int>& mins,
                              const std::vector<int>& maxs, int room) {
  const size_t n = fixed.size();
  std::vector<int> out(n, 0);
  std::vector<bool> open(n, false);
  int left = room;
  int openCount = 0;
  for (size_t i = 0; i < n; ++i) {
    if (fixed[i] > 0) {
      // std::clamp needs a lower bound no greater than the upper one, so a maximum below the
      // minimum is raised to it and the minimum wins.
      out[i] = std::clamp(fixed[i], mins[i], std::max(mins[i], maxs[i]));
      left -= out[i];
    } else {
      open[i] = true;
      ++openCount;
    }
  }
  // items whose share would break their bounds take the bound, and the rest is shared again
  bool changed = true;
  // Every repeated pass has closed at least one item, so the loop ends. Take a room of 301 and
  // three open items, the last with a minimum of 150: the first share is 100, so the last takes
  // 150 and leaves 151. The next share is 75, which suits the other two, and they end up with 75
  // and 76.
  while (openCount > 0 && changed) {
    changed = false;
    // Fixed items may need more than the room. The share is then 0 and open items shrink to their
    // minimum.
    int share = std::max(0, left) / openCount;
    for (size_t i = 0; i < n; ++i) {
      if (!open[i]) continue;
      int bounded = std::clamp(share, mins[i], std::max(mins[i], maxs[i]));
      if (bounded != share) {
        out[i] = bounded;
        left -= bounded;
        open[i] = false;
        --openCount;
        changed = true;
      }
    }
  }
  if (openCount > 0) {
    int free = std::max(0, left);
    int share = free / openCount;
    int extra = free - share * openCount;
    for (size_t i = 0; i < n; ++i) {
      if (!open[i]) continue;
      out[i] = share;
      // the rounding remainder goes to the last stretching item, so the box is filled
      if (--openCount == 0) out[i] += extra;
    }
  }
  return out;
}

// A child that takes part in the flow. Its index matches the extents and bounds collected beside
// it, so hidden and floating children must be left out of all these lists alike.
struct BoxItem {
  CControlUI* control;
  QMargins pad;
};

}  // namespace

QString CVerticalLayoutUI::GetClass() const { return "VerticalLayoutUI"; }

void* CVerticalLayoutUI::GetInterface(const QString& name) {
  return name == "VerticalLayout" ? this : CContainerUI::GetInterface(name);
}

void CVerticalLayoutUI::SetPos(const QRect& rc) {
  // Calls the control's version, not the container's, which would first lay every child over the
  // whole inner rectangle.
  CControlUI::SetPos(rc);
  const QRect inner = rc.marginsRemoved(m_rcInset);
  std::vector<BoxItem> items;
  std::vector<int> fixed, mins, maxs;
  int room = inner.height();
  for (auto& item : m_items) {
    if (!item->IsVisible()) continue;
    if (item->IsFloat()) {
      SetFloatPos(item.get());
      continue;
    }
    QMargins pad = item->GetPadding();
    room -= pad.top() + pad.bottom();
    // Gaps lie between items, so the first one adds none. With an inner height of 200, a gap of 10
    // and one fixed height of 50, the room is 190 and a single stretching child gets 140: they
    // span 0 to 50 and 60 to 200.
    if (!items.empty()) room -= m_iChildPadding;
    QSize est = item->EstimateSize(inner.size());
    items.push_back({item.get(), pad});
    fixed.push_back(est.height());
    mins.push_back(item->GetMinHeight());
    maxs.push_back(item->GetMaxHeight());
  }
  std::vector<int> heights = ShareExtents(fixed, mins, maxs, room);
  int y = inner.top();
  for (size_t i = 0; i < items.size(); ++i) {
    CControlUI* c = items[i].control;
    const QMargins& pad = items[i].pad;
    y += pad.top();
    int w = c->EstimateSize(inner.size()).width();
    // An estimate of zero means no width of its own, so the child fills the box less its padding.
    // The bounds apply afterwards and may still make it narrower or wider.
    if (w <= 0) w = inner.width() - pad.left() - pad.right();
    w = std::clamp(w, c->GetMinWidth(), std::max(c->GetMinWidth(), c->GetMaxWidth()));
    int x = inner.left() + pad.left();
    c->SetPos(RectFromLTRB(x, y, x + w, y + heights[i]));
    y += heights[i] + pad.bottom() + m_iChildPadding;
  }
}

QString CHorizontalLayoutUI::GetClass() const { return "HorizontalLayoutUI"; }

void* CHorizontalLayoutUI::GetInterface(const QString& name) {
  return name == "HorizontalLayout" ? this : CContainerUI::GetInterface(name);
}

// Mirrors the vertical box with the axes swapped: widths are shared along x, while each height
// comes from the estimate or fills the box. A change to one of the two methods usually belongs in
// the other.
void CHorizontalLayoutUI::SetPos(const QRect& rc) {
  CControlUI::SetPos(rc);
  const QRect inner = rc.marginsRemoved(m_rcInset);
  std::vector<BoxItem> items;
  std::vector<int> fixed, mins, maxs;
  int room = inner.width();
  for (auto& item : m_items) {
    if (!item->IsVisible()) continue;
    if (item->IsFloat()) {
      SetFloatPos(item.get());
      continue;
    }
    QMargins pad = item->GetPadding();
    room -= pad.left() + pad.right();
    if (!items.empty()) room -= m_iChildPadding;
    QSize est = item->EstimateSize(inner.size());
    items.push_back({item.get(), pad});
    fixed.push_back(est.width());
    mins.push_back(item->GetMinWidth());
    maxs.push_back(item->GetMaxWidth());
  }
  std::vector<int> widths = ShareExtents(fixed, mins, maxs, room);
  int x = inner.left();
  for (size_t i = 0; i < items.size(); ++i) {
    CControlUI* c = items[i].control;
    const QMargins& pad = items[i].pad;
    x += pad.left();
    int h = c->EstimateSize(inner.size()).height();
    if (h <= 0) h = inner.height() - pad.top() - pad.bottom();
    h = std::clamp(h, c->GetMinHeight(), std::max(c->GetMinHeight(), c->GetMaxHeight()));
    int y = inner.top() + pad.top();
    c->SetPos(RectFromLTRB(x, y, x + widths[i], y + h));
    x += widths[i] + pad.right() + m_iChildPadding;
  }
}

QString CTabLayoutUI::GetClass() const { return "TabLayoutUI"; }

void* CTabLayoutUI::GetInterface(const QString& name) {
  return name == "TabLayout" ? this : CContainerUI::GetInterface(name);
}

bool CTabLayoutUI::SelectItem(int index) {
  if (index < 0 || index >= GetCount()) return false;
  // The index must be set before SetPos, which places the current page alone. The direct SetPos
  // call matters because a page that was not current missed earlier layouts and may hold an
  // outdated rectangle.
  m_iCurSel = index;
  for (int i = 0; i < GetCount(); ++i) GetItemAt(i)->SetVisible(i == index);
  NeedParentUpdate();
  SetPos(m_rcItem);
  return true;
}

void CTabLayoutUI::SetPos(const QRect& rc) {
  CControlUI::SetPos(rc);
  QRect inner = rc.marginsRemoved(m_rcInset);
  for (int i = 0; i < GetCount(); ++i) {
    CControlUI* c = GetItemAt(i);
    if (i == GetCurSel()) c->SetPos(inner.marginsRemoved(c->GetPadding()));
  }
}

CControlUI* CTabLayoutUI::FindControlAt(const QPoint& pt) {
  if (!IsVisible() || !m_rcItem.contains(pt)) return nullptr;
  // An empty tab has no current page: GetItemAt returns null for -1, and the tab itself is the
  // hit. Asking the current page alone also matters before the first SelectItem, when the other
  // pages have not been hidden yet.
  if (CControlUI* page = GetItemAt(GetCurSel())) {
    if (CControlUI* hit = page->FindControlAt(pt)) return hit;
  }
  return this;
}

void CTabLayoutUI::DoPaint(QPainter& p, const QRect& rcPaint) {
  if (!IsVisible() || !rcPaint.intersects(m_rcItem)) return;
  CControlUI::DoPaint(p, rcPaint);
  if (CControlUI* page = GetItemAt(GetCurSel())) page->DoPaint(p, rcPaint);
}

}  // namespace dui
