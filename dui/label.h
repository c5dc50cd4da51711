/*
 * Declares controls that share one text model: the label holds colours, font index, style bits and
 * padding, and the derived classes reuse them as protected fields. A class handles the attribute
 * and interface names it knows and passes the rest to its base. For buttons and options, mouse
 * events go through DoEvent to the virtual Activate, where a derived class changes what a click
 * does.
 */
#pragma once
// Text controls: CLabelUI (text colour, font index, DrawText style bits,
// text padding), CTextUI, and the clickable CButtonUI (normal, hot, pushed
// and disabled images) and COptionUI (a check box or radio in a group).

#include "dui/control.h"

namespace dui {

// Base of the text controls. It paints text but does not handle mouse events itself.
class CLabelUI : public CControlUI {
 public:
  QString GetClass() const override;
  void* GetInterface(const QString& name) override;

  void SetTextColor(DWORD c);
  DWORD GetTextColor() const { return m_dwTextColor; }
  void SetDisabledTextColor(DWORD c);
  DWORD GetDisabledTextColor() const { return m_dwDisabledTextColor; }
  void SetFont(int index);
  int GetFont() const { return m_iFont; }
  void SetTextStyle(uint32_t style);
  uint32_t GetTextStyle() const { return m_uTextStyle; }
  void SetTextPadding(const QMargins& m);
  QMargins GetTextPadding() const { return m_rcTextPadding; }
  void SetShowHtml(bool html) { m_bShowHtml = html; }
  bool IsShowHtml() const { return m_bShowHtml; }
  void SetAttribute(const QString& name, const QString& value) override;

 protected:
  void PaintText(QPainter& p) override;
  // The colour the text is drawn in now.
  DWORD CurrentTextColor() const;

  // For both colours zero means unset, and CurrentTextColor then asks the paint manager for its
  // default.
  DWORD m_dwTextColor = 0;
  DWORD m_dwDisabledTextColor = 0;
  // An index into the paint manager's font list; -1 is outside it, so GetFont returns the default
  // font.
  int m_iFont = -1;
  // DrawText flags. The constructors of CTextUI and CButtonUI assign their own set instead of
  // adding to this one.
  uint32_t m_uTextStyle = DT_VCENTER | DT_SINGLELINE;
  QMargins m_rcTextPadding;
  bool m_bShowHtml = false;
};

class CTextUI : public CLabelUI {
 public:
  CTextUI();
  QString GetClass() const override;
  void* GetInterface(const QString& name) override;
};

// A label that reacts to the mouse. Its images are optional and are tried in order of state, so
// unset ones are simply passed over.
class CButtonUI : public CLabelUI {
 public:
  CButtonUI();
  QString GetClass() const override;
  void* GetInterface(const QString& name) override;
  bool IsClickable() const override { return true; }

  void SetNormalImage(const QString& s) { m_sNormalImage = s; Invalidate(); }
  QString GetNormalImage() const { return m_sNormalImage; }
  void SetHotImage(const QString& s) { m_sHotImage = s; Invalidate(); }
  QString GetHotImage() const { return m_sHotImage; }
  void SetPushedImage(const QString& s) { m_sPushedImage = s; Invalidate(); }
  void SetDisabledImage(const QString& s) { m_sDisabledImage = s; Invalidate(); }
  void SetHotTextColor(DWORD c) { m_dwHotTextColor = c; }
  void SetPushedTextColor(DWORD c) { m_dwPushedTextColor = c; }
  void SetAttribute(const QString& name, const QString& value) override;
  void DoEvent(const TEventUI& event) override;
  bool IsHot() const { return m_bHot; }

  // What a click does: sends "click". Options toggle first.
  virtual bool Activate();

 protected:
  void PaintStatusImage(QPainter& p) override;
  void PaintText(QPainter& p) override;

  QString m_sNormalImage;
  QString m_sHotImage;
  QString m_sPushedImage;
  QString m_sDisabledImage;
  // Zero leaves the label's own colour in force for this state; the same holds for the pushed
  // colour.
  DWORD m_dwHotTextColor = 0;
  DWORD m_dwPushedTextColor = 0;
};

// Adds a lasting selected state to the button. Without a group name it toggles like a check box;
// with one, selecting it clears the others of that name in the window, and a click cannot deselect
// it.
class COptionUI : public CButtonUI {
 public:
  ~COptionUI() override;
  QString GetClass() const override;
  void* GetInterface(const QString& name) override;

  QString GetGroup() const { return m_sGroupName; }
  void SetGroup(const QString& group);
  bool IsSelected() const { return m_bSelected; }
  // Changes the state; with `notify` the window is told by "selectchanged".
  void Selected(bool selected, bool notify = true);
  void SetSelectedImage(const QString& s) { m_sSelectedImage = s; Invalidate(); }
  void SetSelectedBkColor(DWORD c) { m_dwSelectedBkColor = c; Invalidate(); }
  void SetAttribute(const QString& name, const QString& value) override;
  void SetManager(CPaintManagerUI* manager, CContainerUI* parent, bool init) override;
  bool Activate() override;

 protected:
  void PaintStatusImage(QPainter& p) override;

  bool m_bSelected = false;
  // Compared as plain text across the whole window, so two unrelated groups there need different
  // names. Empty means no group.
  QString m_sGroupName;
  QString m_sSelectedImage;
  // Zero paints no background for the selected state.
  DWORD m_dwSelectedBkColor = 0;
};

}  // namespace dui
