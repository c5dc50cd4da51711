#pragma once
// The kit's control base: a windowless node of a window's control tree with
// a name, a text, fixed sizes, padding, colours, a background image and a
// border. Painting and layout are done by the window's paint manager; the
// control only knows its own rectangle.

#include "dui/ui_defs.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

namespace dui {

class CPaintManagerUI;
class CContainerUI;
class CControlUI;

// Every text given to a control passes the process's text hook when one is
// set (the tool programs' translation lookup); what it returns is stored.
using TextHook = QString (*)(CControlUI* control, const QString& text);
void SetTextHook(TextHook hook);

// Mouse and key events a control receives from its window.
enum class UIEventType { MouseEnter, MouseLeave, ButtonDown, ButtonUp, MouseMove };
struct TEventUI {
  UIEventType type;
  QPoint ptMouse;
};

class CControlUI {
 public:
  CControlUI();
  virtual ~CControlUI();
  CControlUI(const CControlUI&) = delete;
  CControlUI& operator=(const CControlUI&) = delete;

  virtual QString GetClass() const;
  // The control itself when `name` is one of its interface names, else null.
  virtual void* GetInterface(const QString& name);

  QString GetName() const { return m_sName; }
  void SetName(const QString& name) { m_sName = name; }
  virtual QString GetText() const { return m_sText; }
  virtual void SetText(const QString& text);
  QString GetToolTip() const { return m_sToolTip; }
  void SetToolTip(const QString& tip) { m_sToolTip = tip; }

  int GetFixedWidth() const { return m_cxyFixed.width(); }
  void SetFixedWidth(int cx);
  int GetFixedHeight() const { return m_cxyFixed.height(); }
  void SetFixedHeight(int cy);
  int GetMinWidth() const { return m_cxyMin.width(); }
  void SetMinWidth(int cx) { m_cxyMin.setWidth(cx); }
  int GetMaxWidth() const { return m_cxyMax.width(); }
  void SetMaxWidth(int cx);
  int GetMinHeight() const { return m_cxyMin.height(); }
  void SetMinHeight(int cy) { m_cxyMin.setHeight(cy); }
  int GetMaxHeight() const { return m_cxyMax.height(); }
  void SetMaxHeight(int cy);
  // Padding: room kept around the control inside its parent's box.
  QMargins GetPadding() const { return m_rcPadding; }
  void SetPadding(const QMargins& m);
  // A floating control is placed by its fixed position, outside the box flow.
  bool IsFloat() const { return m_bFloat; }
  void SetFloat(bool f);
  QPoint GetFixedXY() const { return m_xyFixed; }
  void SetFixedXY(const QPoint& p);

  bool IsVisible() const { return m_bVisible; }
  virtual void SetVisible(bool visible);
  bool IsEnabled() const { return m_bEnabled; }
  virtual void SetEnabled(bool enabled);

  DWORD GetBkColor() const { return m_dwBackColor; }
  void SetBkColor(DWORD c);
  QString GetBkImage() const { return m_sBkImage; }
  void SetBkImage(const QString& image);
  DWORD GetBorderColor() const { return m_dwBorderColor; }
  void SetBorderColor(DWORD c);
  int GetBorderSize() const { return m_nBorderSize; }
  void SetBorderSize(int s);
  QSize GetBorderRound() const { return m_cxyBorderRound; }
  void SetBorderRound(const QSize& s);
  // DuiLib-style attribute: "bkcolor", "bkimage", "width", "padding", ...
  virtual void SetAttribute(const QString& name, const QString& value);

  // Rectangle in window coordinates, as placed by the last layout.
  QRect GetPos() const { return m_rcItem; }
  virtual void SetPos(const QRect& rc);
  // Size the control wants for the available room; a 0 extent means "as given".
  virtual QSize EstimateSize(const QSize& available) const;

  CContainerUI* GetParent() const { return m_pParent; }
  CPaintManagerUI* GetManager() const { return m_pManager; }
  virtual void SetManager(CPaintManagerUI* manager, CContainerUI* parent, bool init);
  // Called once when the control joins a window.
  virtual void DoInit() {}

  // The visible, enabled control under `pt` (this or a child), or null.
  virtual CControlUI* FindControlAt(const QPoint& pt);
  virtual CControlUI* FindControlByName(const QString& name);

  virtual void DoPaint(QPainter& p, const QRect& rcPaint);
  virtual void DoEvent(const TEventUI& event);
  void Invalidate();
  void NeedParentUpdate();

  // Whether this control reacts to clicks (buttons and options).
  virtual bool IsClickable() const { return false; }
  // A turn of the mouse wheel over this control (`delta` in eighths of a
  // degree, positive away from the user); true when the control scrolled.
  // The window offers it to the control under the pointer, then its parents.
  virtual bool OnScrollWheel(int delta) { return false; }

 protected:
  virtual void PaintBkColor(QPainter& p);
  virtual void PaintBkImage(QPainter& p);
  virtual void PaintStatusImage(QPainter& p) {}
  virtual void PaintText(QPainter& p) {}
  virtual void PaintBorder(QPainter& p);
  // Draws an image description over this control's rectangle; false when it
  // names no picture of the resource zip.
  bool DrawImage(QPainter& p, const QString& image);

  CPaintManagerUI* m_pManager = nullptr;
  CContainerUI* m_pParent = nullptr;
  QString m_sName;
  QString m_sText;
  QString m_sToolTip;
  QRect m_rcItem;
  QMargins m_rcPadding;
  QSize m_cxyFixed{0, 0};
  QSize m_cxyMin{0, 0};
  QSize m_cxyMax{9999, 9999};
  QPoint m_xyFixed{0, 0};
  bool m_bFloat = false;
  bool m_bVisible = true;
  bool m_bEnabled = true;
  bool m_bHot = false;
  bool m_bPushed = false;
  DWORD m_dwBackColor = 0;
  QString m_sBkImage;
  DWORD m_dwBorderColor = 0;
  int m_nBorderSize = 0;
  QSize m_cxyBorderRound{0, 0};

 public:
  // DuiLib's ellipse-drawing byte; only ZControlUI's file images read it.
  uint8_t m_bEllipse = 0;
};

}  // namespace dui
