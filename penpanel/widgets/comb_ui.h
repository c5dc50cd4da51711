#pragma once
// The kit's drop-down choice: a control that owns a ZListUI shown as a child
// of its host window below (or above) the combo while open. The builder names
// the host: the window the list may cover (the combo's page's window or a
// pop-up the combo sits in).

#include "penpanel/widgets/control_ui.h"

#include <QPointer>

namespace penpanel {

class ZListUI;

class ZCombUI : public ZControlUI {
  Q_OBJECT
 public:
  explicit ZCombUI(QWidget& host, QWidget* parent = nullptr);
  ~ZCombUI() override;

  void AddItem(QWidget* widget, int height, bool selectable);
  void RemoveAll();
  QWidget* GetItem(int index) const;
  int GetItemIndex(QWidget* widget) const;
  int GetCurSel() const;
  void SetCurSel(int index, bool notify);
  void SetDropDownOffset(int x, int y);
  bool IsDropDownVisible() const;
  void ShowDropDown(bool show);
  ZListUI* GetList() const { return m_List.data(); }

  int openAbove = 0;         // 1: the list opens above the combo

 signals:
  void ItemSelected(ZCombUI* combo, int index);
  void ExpandStatuChanged(ZCombUI* combo);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  // The list's host; gone with its window, the list no longer opens.
  QPointer<QWidget> m_Host;
  // Owned; a host that dies while the list is open takes it along.
  QPointer<ZListUI> m_List;
  int m_OffsetX = 0;
  int m_OffsetY = 0;
  bool m_Filtering = false;
};

}  // namespace penpanel
