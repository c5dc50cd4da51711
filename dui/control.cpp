#include "dui/control.h"

#include "dui/attributes.h"
#include "dui/layout.h"
#include "dui/paint_manager.h"
#include "dui/render.h"

#include <QPainter>

namespace dui {

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() {
  if (m_pManager) m_pManager->ReapControl(this);
}

QString CControlUI::GetClass() const { return "ControlUI"; }

void* CControlUI::GetInterface(const QString& name) { return name == "Control" ? this : nullptr; }

namespace {
TextHook g_textHook = nullptr;
}

void SetTextHook(TextHook hook) { g_textHook = hook; }

void CControlUI::SetText(const QString& text) {
  const QString stored = g_textHook ? g_textHook(this, text) : text;
  if (m_sText == stored) return;
  m_sText = stored;
  Invalidate();
}

void CControlUI::SetFixedWidth(int cx) {
  if (cx < 0) return;
  m_cxyFixed.setWidth(cx);
  NeedParentUpdate();
}

void CControlUI::SetFixedHeight(int cy) {
  if (cy < 0) return;
  m_cxyFixed.setHeight(cy);
  NeedParentUpdate();
}

void CControlUI::SetMaxWidth(int cx) {
  if (cx < 0) return;
  m_cxyMax.setWidth(cx);
  NeedParentUpdate();
}

void CControlUI::SetMaxHeight(int cy) {
  if (cy < 0) return;
  m_cxyMax.setHeight(cy);
  NeedParentUpdate();
}

void CControlUI::SetPadding(const QMargins& m) {
  m_rcPadding = m;
  NeedParentUpdate();
}

void CControlUI::SetFloat(bool f) {
  m_bFloat = f;
  NeedParentUpdate();
}

void CControlUI::SetFixedXY(const QPoint& p) {
  m_xyFixed = p;
  NeedParentUpdate();
}

void CControlUI::SetVisible(bool visible) {
  if (m_bVisible == visible) return;
  m_bVisible = visible;
  NeedParentUpdate();
}

void CControlUI::SetEnabled(bool enabled) {
  if (m_bEnabled == enabled) return;
  m_bEnabled = enabled;
  if (!enabled) {
    m_bHot = false;
    m_bPushed = false;
  }
  Invalidate();
}

void CControlUI::SetBkColor(DWORD c) {
  m_dwBackColor = c;
  Invalidate();
}

void CControlUI::SetBkImage(const QString& image) {
  m_sBkImage = image;
  Invalidate();
}

void CControlUI::SetBorderColor(DWORD c) {
  m_dwBorderColor = c;
  Invalidate();
}

void CControlUI::SetBorderSize(int s) {
  m_nBorderSize = std::max(0, s);
  Invalidate();
}

void CControlUI::SetBorderRound(const QSize& s) {
  m_cxyBorderRound = s;
  Invalidate();
}

void CControlUI::SetAttribute(const QString& name, const QString& value) {
  if (name == "name") {
    SetName(value);
  } else if (name == "text") {
    SetText(value);
  } else if (name == "tooltip") {
    SetToolTip(value);
  } else if (name == "width") {
    SetFixedWidth(value.toInt());
  } else if (name == "height") {
    SetFixedHeight(value.toInt());
  } else if (name == "minwidth") {
    SetMinWidth(value.toInt());
  } else if (name == "maxwidth") {
    SetMaxWidth(value.toInt());
  } else if (name == "minheight") {
    SetMinHeight(value.toInt());
  } else if (name == "maxheight") {
    SetMaxHeight(value.toInt());
  } else if (name == "padding") {
    if (auto m = ParseRectValues(value)) SetPadding(*m);
  } else if (name == "float") {
    SetFloat(ParseBool(value));
  } else if (name == "pos") {
    if (auto m = ParseRectValues(value)) {
      SetFixedXY(QPoint(m->left(), m->top()));
      SetFixedWidth(m->right() - m->left());
      SetFixedHeight(m->bottom() - m->top());
    }
  } else if (name == "visible") {
    SetVisible(ParseBool(value));
  } else if (name == "enabled") {
    SetEnabled(ParseBool(value));
  } else if (name == "bkcolor") {
    if (auto c = ParseColor(value)) SetBkColor(*c);
  } else if (name == "bkimage") {
    SetBkImage(value);
  } else if (name == "bordercolor") {
    if (auto c = ParseColor(value)) SetBorderColor(*c);
  } else if (name == "bordersize") {
    SetBorderSize(value.toInt());
  } else if (name == "borderround") {
    if (auto s = ParseSize(value)) SetBorderRound(*s);
  }
}

void CControlUI::SetPos(const QRect& rc) {
  m_rcItem = rc;
  Invalidate();
}

QSize CControlUI::EstimateSize(const QSize&) const { return m_cxyFixed; }

void CControlUI::SetManager(CPaintManagerUI* manager, CContainerUI* parent, bool init) {
  m_pManager = manager;
  m_pParent = parent;
  if (init && manager) DoInit();
}

CControlUI* CControlUI::FindControlAt(const QPoint& pt) {
  if (!m_bVisible || !m_rcItem.contains(pt)) return nullptr;
  return this;
}

CControlUI* CControlUI::FindControlByName(const QString& name) { return m_sName == name ? this : nullptr; }

void CControlUI::DoPaint(QPainter& p, const QRect& rcPaint) {
  if (!m_bVisible || !rcPaint.intersects(m_rcItem)) return;
  PaintBkColor(p);
  PaintBkImage(p);
  PaintStatusImage(p);
  PaintText(p);
  PaintBorder(p);
}

void CControlUI::DoEvent(const TEventUI& event) {
  if (event.type == UIEventType::MouseEnter) m_bHot = true;
  if (event.type == UIEventType::MouseLeave) m_bHot = false;
}

void CControlUI::Invalidate() {
  if (m_pManager) m_pManager->NeedUpdate();
}

void CControlUI::NeedParentUpdate() {
  if (m_pManager) m_pManager->NeedUpdate();
}

void CControlUI::PaintBkColor(QPainter& p) { CRenderEngine::DrawColor(p, m_rcItem, m_dwBackColor, m_cxyBorderRound); }

void CControlUI::PaintBkImage(QPainter& p) {
  if (!m_sBkImage.isEmpty()) DrawImage(p, m_sBkImage);
}

void CControlUI::PaintBorder(QPainter& p) {
  CRenderEngine::DrawBorder(p, m_rcItem, m_nBorderSize, m_dwBorderColor, m_cxyBorderRound);
}

bool CControlUI::DrawImage(QPainter& p, const QString& image) {
  if (!m_pManager || image.isEmpty()) return false;
  return CRenderEngine::DrawImageString(p, *m_pManager, m_rcItem, image);
}

}  // namespace dui
