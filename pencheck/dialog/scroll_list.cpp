#include "pencheck/dialog/scroll_list.h"

#include "dui/attributes.h"
#include "dui/paint_manager.h"
#include "dui/render.h"

#include <QPainter>

#include <algorithm>

namespace tool_ui {

namespace {
constexpr int kMinThumb = 20;
}

CScrollBarUI::CScrollBarUI(ZScrollList& owner) : m_owner(owner) {}

void CScrollBarUI::SetAttribute(const QString& name, const QString& value) {
  if (name == "thumbnormalimage") m_sThumbNormal = value;
  else if (name == "thumbhotimage") m_sThumbHot = value;
  else if (name == "thumbpushedimage") m_sThumbPushed = value;
  else if (name == "bknormalimage") m_sBkNormal = value;
  else if (name == "bkhotimage") m_sBkHot = value;
  else if (name == "bkpushedimage") m_sBkPushed = value;
  else if (name == "showbutton1") m_bShowButton1 = dui::ParseBool(value);
  else if (name == "showbutton2") m_bShowButton2 = dui::ParseBool(value);
  else CControlUI::SetAttribute(name, value);
  Invalidate();
}

QRect CScrollBarUI::ThumbRect() const {
  const int range = m_owner.GetScrollRange();
  const int track = m_rcItem.height();
  if (range <= 0 || track <= 0) return m_rcItem;
  const int page = m_owner.PageHeight();
  const int thumb = std::clamp(static_cast<int>(static_cast<int64_t>(track) * page / (page + range)), kMinThumb, track);
  const int top = m_rcItem.top() + static_cast<int>(static_cast<int64_t>(track - thumb) * m_owner.GetScrollPos() / range);
  return QRect(m_rcItem.left(), top, m_rcItem.width(), thumb);
}

void CScrollBarUI::DoEvent(const dui::TEventUI& event) {
  switch (event.type) {
    case dui::UIEventType::MouseEnter:
      m_bHot = true;
      break;
    case dui::UIEventType::MouseLeave:
      m_bHot = false;
      break;
    case dui::UIEventType::ButtonDown: {
      const QRect thumb = ThumbRect();
      if (thumb.contains(event.ptMouse)) {
        m_bDragging = true;
        m_nDragStartY = event.ptMouse.y();
        m_nDragStartPos = m_owner.GetScrollPos();
      } else {
        const int page = m_owner.PageHeight();
        m_owner.SetScrollPos(m_owner.GetScrollPos() + (event.ptMouse.y() < thumb.top() ? -page : page));
      }
      break;
    }
    case dui::UIEventType::MouseMove:
      if (m_bDragging) {
        const int free = m_rcItem.height() - ThumbRect().height();
        if (free > 0) {
          const int64_t moved = event.ptMouse.y() - m_nDragStartY;
          m_owner.SetScrollPos(m_nDragStartPos + static_cast<int>(moved * m_owner.GetScrollRange() / free));
        }
      }
      break;
    case dui::UIEventType::ButtonUp:
      m_bDragging = false;
      break;
  }
  Invalidate();
}

void CScrollBarUI::PaintBkImage(QPainter& p) {
  const QString& bk = m_bDragging ? m_sBkPushed : (m_bHot ? m_sBkHot : m_sBkNormal);
  if (!m_pManager || bk.isEmpty()) return;
  dui::CRenderEngine::DrawImageString(p, *m_pManager, m_rcItem, bk);
}

void CScrollBarUI::PaintStatusImage(QPainter& p) {
  const QString& thumb = m_bDragging ? m_sThumbPushed : (m_bHot ? m_sThumbHot : m_sThumbNormal);
  if (!m_pManager || thumb.isEmpty()) return;
  dui::CRenderEngine::DrawImageString(p, *m_pManager, ThumbRect(), thumb);
}

ZScrollList::ZScrollList() = default;

ZScrollList::~ZScrollList() {
  // the bar may be hot or captured in the paint manager: it goes first
  m_pBar.reset();
}

void ZScrollList::EnableScrollBar(bool vertical) {
  if (!vertical) {
    m_pBar.reset();
    NeedParentUpdate();
    return;
  }
  if (m_pBar) return;
  m_pBar = std::make_unique<CScrollBarUI>(*this);
  m_pBar->SetManager(m_pManager, this, m_pManager != nullptr);
  NeedParentUpdate();
}

int ZScrollList::PageHeight() const { return std::max(0, m_rcItem.marginsRemoved(m_rcInset).height()); }

void ZScrollList::SetScrollPos(int pos) {
  pos = std::clamp(pos, 0, m_nRange);
  if (pos == m_nPos) return;
  m_nPos = pos;
  SetPos(m_rcItem);
  Invalidate();
}

void ZScrollList::SetPos(const QRect& rc) {
  CControlUI::SetPos(rc);
  const QRect inner = rc.marginsRemoved(m_rcInset);
  int content = 0;
  for (auto& item : m_items) {
    if (!item->IsVisible() || item->IsFloat()) continue;
    const QMargins pad = item->GetPadding();
    content += pad.top() + item->GetFixedHeight() + pad.bottom();
  }
  m_nRange = m_pBar ? std::max(0, content - inner.height()) : 0;
  m_nPos = std::clamp(m_nPos, 0, m_nRange);
  int y = inner.top() - m_nPos;
  for (auto& item : m_items) {
    if (!item->IsVisible()) continue;
    if (item->IsFloat()) {
      SetFloatPos(item.get());
      continue;
    }
    const QMargins pad = item->GetPadding();
    y += pad.top();
    const int h = item->GetFixedHeight();
    item->SetPos(dui::RectFromLTRB(inner.left() + pad.left(), y, inner.right() + 1 - pad.right(), y + h));
    y += h + pad.bottom();
  }
  if (m_pBar) {
    m_pBar->SetVisible(m_nRange > 0);
    m_pBar->SetPos(dui::RectFromLTRB(inner.right() + 1 - CScrollBarUI::kWidth, inner.top(), inner.right() + 1,
                                     inner.bottom() + 1));
  }
}

void ZScrollList::SetManager(dui::CPaintManagerUI* manager, dui::CContainerUI* parent, bool init) {
  dui::ZVerticalBox::SetManager(manager, parent, init);
  if (m_pBar) m_pBar->SetManager(manager, this, init);
}

dui::CControlUI* ZScrollList::FindControlAt(const QPoint& pt) {
  if (!IsVisible() || !m_rcItem.contains(pt)) return nullptr;
  if (BarShown() && m_pBar->GetPos().contains(pt)) return m_pBar.get();
  return dui::ZVerticalBox::FindControlAt(pt);
}

void ZScrollList::DoPaint(QPainter& p, const QRect& rcPaint) {
  dui::ZVerticalBox::DoPaint(p, rcPaint);
  if (!BarShown() || !IsVisible()) return;
  p.save();
  p.setClipRect(m_rcItem, Qt::IntersectClip);
  m_pBar->DoPaint(p, rcPaint);
  p.restore();
}

bool ZScrollList::OnScrollWheel(int delta) {
  if (!BarShown() || delta == 0) return false;
  const int notches = delta / 120 != 0 ? delta / 120 : (delta > 0 ? 1 : -1);
  SetScrollPos(m_nPos - notches * kWheelStep);
  return true;
}

}  // namespace tool_ui
