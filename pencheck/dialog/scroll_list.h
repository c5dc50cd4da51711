#pragma once
// A vertical list that scrolls: its rows keep their fixed heights and the
// list's full width (the scroll bar floats over their right edge), and a
// skinned scroll bar appears while the rows do not fit. The wheel, a click
// on the track (a page) and a dragged thumb move it.

#include "dui/tool_controls.h"

#include <memory>

namespace tool_ui {

class ZScrollList;

class CScrollBarUI : public dui::CControlUI {
 public:
  explicit CScrollBarUI(ZScrollList& owner);
  QString GetClass() const override { return "ScrollBarUI"; }
  bool IsClickable() const override { return true; }
  void SetAttribute(const QString& name, const QString& value) override;
  void DoEvent(const dui::TEventUI& event) override;

  // The thumb's rectangle for the owner's current range and position.
  QRect ThumbRect() const;
  QString GetThumbNormalImage() const { return m_sThumbNormal; }
  QString GetBkNormalImage() const { return m_sBkNormal; }
  bool ShowsButtons() const { return m_bShowButton1 || m_bShowButton2; }

  static constexpr int kWidth = 15;

 protected:
  void PaintBkImage(QPainter& p) override;
  void PaintStatusImage(QPainter& p) override;

 private:
  ZScrollList& m_owner;
  QString m_sThumbNormal, m_sThumbHot, m_sThumbPushed;
  QString m_sBkNormal, m_sBkHot, m_sBkPushed;
  bool m_bShowButton1 = true;
  bool m_bShowButton2 = true;
  bool m_bDragging = false;
  int m_nDragStartY = 0;
  int m_nDragStartPos = 0;
};

class ZScrollList : public dui::ZVerticalBox {
 public:
  ZScrollList();
  ~ZScrollList() override;
  QString GetClass() const override { return "ZScrollList"; }

  // Null until the vertical scroll bar is switched on.
  CScrollBarUI* GetVerticalScrollBar() const { return m_pBar.get(); }
  void EnableScrollBar(bool vertical);

  int GetScrollPos() const { return m_nPos; }
  int GetScrollRange() const { return m_nRange; }
  // Clamped to 0..range; lays the rows out again.
  void SetScrollPos(int pos);
  int PageHeight() const;

  void SetPos(const QRect& rc) override;
  void SetManager(dui::CPaintManagerUI* manager, dui::CContainerUI* parent, bool init) override;
  dui::CControlUI* FindControlAt(const QPoint& pt) override;
  void DoPaint(QPainter& p, const QRect& rcPaint) override;
  bool OnScrollWheel(int delta) override;

  static constexpr int kWheelStep = 48;

 private:
  bool BarShown() const { return m_pBar && m_nRange > 0; }
  std::unique_ptr<CScrollBarUI> m_pBar;
  int m_nPos = 0;
  int m_nRange = 0;
};

}  // namespace tool_ui
