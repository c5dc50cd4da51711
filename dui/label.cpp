/*
 * Implements the text controls, from attribute strings through mouse events to painting. Setters
 * store a value and mostly ask for a repaint; the paint methods then choose colour and image from
 * the enabled, hot, pushed and selected flags. A mouse release ends in the virtual Activate, which
 * reports to the window's notifiers through the paint manager. Text needs that manager too, since
 * it owns the fonts, so a control without one paints no text.
 */
#include "dui/label.h"

#include "dui/attributes.h"
#include "dui/layout.h"
#include "dui/paint_manager.h"
#include "dui/render.h"

#include <QPainter>

#include <functional>

namespace dui {

QString CLabelUI::GetClass() const { return "LabelUI"; }

void* CLabelUI::GetInterface(const QString& name) {
  // The pointer travels as void*, so a caller must cast it back to exactly the class that the name
  // stands for. Unknown names go to the base class, which is why a button answers to "Label" as
  // well as "Button".
  return name == "Label" ? this : CControlUI::GetInterface(name);
}

void CLabelUI::SetTextColor(DWORD c) {
  m_dwTextColor = c;
  Invalidate();
}

void CLabelUI::SetDisabledTextColor(DWORD c) {
  m_dwDisabledTextColor = c;
  Invalidate();
}

void CLabelUI::SetFont(int index) {
  m_iFont = index;
  Invalidate();
}

void CLabelUI::SetTextStyle(uint32_t style) {
  m_uTextStyle = style;
  Invalidate();
}

void CLabelUI::SetTextPadding(const QMargins& m) {
  m_rcTextPadding = m;
  Invalidate();
}

void CLabelUI::SetAttribute(const QString& name, const QString& value) {
  if (name == "textcolor") {
    // A value that ParseColor rejects leaves the current colour as it was.
    if (auto c = ParseColor(value)) SetTextColor(*c);
  } else if (name == "disabledtextcolor") {
    if (auto c = ParseColor(value)) SetDisabledTextColor(*c);
  } else if (name == "font") {
    SetFont(value.toInt());
  } else if (name == "textpadding") {
    if (auto m = ParseRectValues(value)) SetTextPadding(*m);
  } else if (name == "showhtml") {
    SetShowHtml(ParseBool(value));
  } else if (name == "align") {
    // Just the horizontal bits are replaced, so the single-line and vertical flags survive.
    // DT_LEFT is zero, so left alignment is what remains when neither other bit is set.
    uint32_t s = m_uTextStyle & ~(DT_LEFT | DT_CENTER | DT_RIGHT);
    if (value.contains("center")) s |= DT_CENTER;
    else if (value.contains("right")) s |= DT_RIGHT;
    SetTextStyle(s);
  } else {
    CControlUI::SetAttribute(name, value);
  }
}

DWORD CLabelUI::CurrentTextColor() const {
  // Zero means "not set" here and selects the default colour for the enabled or disabled state.
  if (IsEnabled()) return m_dwTextColor ? m_dwTextColor : CPaintManagerUI::GetDefaultFontColor();
  return m_dwDisabledTextColor ? m_dwDisabledTextColor : CPaintManagerUI::GetDefaultDisabledColor();
}

void CLabelUI::PaintText(QPainter& p) {
  if (m_sText.isEmpty() || !m_pManager) return;
  QRect rc = m_rcItem.marginsRemoved(m_rcTextPadding);
  CRenderEngine::DrawText(p, rc, m_sText, CurrentTextColor(), m_pManager->GetFont(m_iFont), m_uTextStyle);
}

// Replaces the label's single-line, vertically centred style, so long text wraps and starts at the
// top.
CTextUI::CTextUI() { m_uTextStyle = DT_WORDBREAK; }

QString CTextUI::GetClass() const { return "TextUI"; }

void* CTextUI::GetInterface(const QString& name) { return name == "Text" ? this : CLabelUI::GetInterface(name); }

CButtonUI::CButtonUI() { m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER; }

QString CButtonUI::GetClass() const { return "ButtonUI"; }

void* CButtonUI::GetInterface(const QString& name) {
  return name == "Button" ? this : CLabelUI::GetInterface(name);
}

void CButtonUI::SetAttribute(const QString& name, const QString& value) {
  if (name == "normalimage") {
    SetNormalImage(value);
  } else if (name == "hotimage") {
    SetHotImage(value);
  } else if (name == "pushedimage") {
    SetPushedImage(value);
  } else if (name == "disabledimage") {
    SetDisabledImage(value);
  } else if (name == "hottextcolor") {
    if (auto c = ParseColor(value)) SetHotTextColor(*c);
  } else if (name == "pushedtextcolor") {
    if (auto c = ParseColor(value)) SetPushedTextColor(*c);
  } else {
    CLabelUI::SetAttribute(name, value);
  }
}

// Keeps the hot and pushed flags that painting reads. Leaving the button clears hot but not
// pushed, so a press dragged out and back in still clicks on release.
void CButtonUI::DoEvent(const TEventUI& event) {
  if (!IsEnabled()) {
    // An event that arrives while the button is disabled drops both flags, so a press begun
    // earlier cannot turn into a click after the button is enabled again.
    m_bHot = m_bPushed = false;
    return;
  }
  switch (event.type) {
    case UIEventType::MouseEnter:
      m_bHot = true;
      Invalidate();
      break;
    case UIEventType::MouseLeave:
      m_bHot = false;
      Invalidate();
      break;
    case UIEventType::ButtonDown:
      m_bPushed = true;
      Invalidate();
      break;
    case UIEventType::ButtonUp: {
      // The flag is saved and cleared before Activate, because SendNotify calls the handlers
      // directly and they should find the button released. A click needs both a press on the
      // button and a release inside its rectangle.
      bool was = m_bPushed;
      m_bPushed = false;
      Invalidate();
      if (was && m_rcItem.contains(event.ptMouse)) Activate();
      break;
    }
    case UIEventType::MouseMove:
      break;
  }
}

bool CButtonUI::Activate() {
  if (!IsEnabled() || !IsVisible()) return false;
  if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_CLICK);
  return true;
}

// Tries the images from the most specific state to the least. One that is not set, or for which
// DrawImage returns false, falls through to the next, so a skin with a normal image alone still
// shows a button in all states.
void CButtonUI::PaintStatusImage(QPainter& p) {
  if (!IsEnabled() && !m_sDisabledImage.isEmpty() && DrawImage(p, m_sDisabledImage)) return;
  if (m_bPushed && !m_sPushedImage.isEmpty() && DrawImage(p, m_sPushedImage)) return;
  if (m_bHot && !m_sHotImage.isEmpty() && DrawImage(p, m_sHotImage)) return;
  if (!m_sNormalImage.isEmpty()) DrawImage(p, m_sNormalImage);
}

void CButtonUI::PaintText(QPainter& p) {
  if (m_sText.isEmpty() || !m_pManager) return;
  DWORD color = CurrentTextColor();
  // Pushed beats hot, and zero again means unset: a pushed and hot button with just a hot colour
  // is drawn in the hot colour.
  if (IsEnabled() && m_bPushed && m_dwPushedTextColor) color = m_dwPushedTextColor;
  else if (IsEnabled() && m_bHot && m_dwHotTextColor) color = m_dwHotTextColor;
  QRect rc = m_rcItem.marginsRemoved(m_rcTextPadding);
  CRenderEngine::DrawText(p, rc, m_sText, color, m_pManager->GetFont(m_iFont), m_uTextStyle);
}

COptionUI::~COptionUI() = default;

QString COptionUI::GetClass() const { return "OptionUI"; }

void* COptionUI::GetInterface(const QString& name) {
  return name == "Option" ? this : CButtonUI::GetInterface(name);
}

void COptionUI::SetGroup(const QString& group) { m_sGroupName = group; }

void COptionUI::SetManager(CPaintManagerUI* manager, CContainerUI* parent, bool init) {
  CButtonUI::SetManager(manager, parent, init);
}

// Returns at once when nothing changes, which also spares handlers a repeated message. The flag is
// set before the group is cleared. With A selected and B chosen in the same group, A sends its
// "selectchanged" first and B follows, so B already reads as selected when A's handlers run.
void COptionUI::Selected(bool selected, bool notify) {
  if (m_bSelected == selected) return;
  m_bSelected = selected;
  // one selected option per group, among the siblings sharing the window
  if (selected && !m_sGroupName.isEmpty() && m_pManager && m_pManager->GetRoot()) {
    // Walks the whole tree from the root, so a group can span several containers. It is a
    // std::function because a lambda cannot call itself by name. The nested Selected(false) starts
    // no further walk, since clearing is done just for a selection.
    std::function<void(CControlUI*)> clear = [&](CControlUI* c) {
      if (auto* o = static_cast<COptionUI*>(c->GetInterface("Option")); o && o != this &&
          o->GetGroup() == m_sGroupName && o->IsSelected()) {
        o->Selected(false, notify);
      }
      if (auto* box = static_cast<CContainerUI*>(c->GetInterface("Container"))) {
        for (int i = 0; i < box->GetCount(); ++i) clear(box->GetItemAt(i));
      }
    };
    clear(m_pManager->GetRoot());
  }
  if (notify && m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_SELECTCHANGED);
  Invalidate();
}

void COptionUI::SetAttribute(const QString& name, const QString& value) {
  if (name == "group") {
    SetGroup(value);
  } else if (name == "selected") {
    // Applied without a notification, so setting the attribute does not run the window's handlers.
    Selected(ParseBool(value), false);
  } else if (name == "selectedimage") {
    SetSelectedImage(value);
  } else if (name == "selectedbkcolor") {
    if (auto c = ParseColor(value)) SetSelectedBkColor(*c);
  } else {
    CButtonUI::SetAttribute(name, value);
  }
}

// The state changes before the base class sends "click", so a click handler sees the new
// selection. Clicking the selected option of a group sends "click" but no "selectchanged".
bool COptionUI::Activate() {
  if (!IsEnabled() || !IsVisible()) return false;
  // a grouped option stays selected when clicked again, a lone one toggles
  if (!m_sGroupName.isEmpty()) Selected(true);
  else Selected(!m_bSelected);
  return CButtonUI::Activate();
}

void COptionUI::PaintStatusImage(QPainter& p) {
  if (m_bSelected) {
    // The colour lies under whatever follows: the selected image if it can be drawn, otherwise the
    // button's usual state images.
    if (m_dwSelectedBkColor) CRenderEngine::DrawColor(p, m_rcItem, m_dwSelectedBkColor, m_cxyBorderRound);
    if (!m_sSelectedImage.isEmpty() && DrawImage(p, m_sSelectedImage)) return;
  }
  CButtonUI::PaintStatusImage(p);
}

}  // namespace dui
