#pragma once
// The kit's scrolling list: entries of fixed heights stacked from the top;
// only the entries in view are parented to the client, placed and shown.

#include "penpanel/widgets/container_ui.h"

#include <vector>

namespace penpanel {

class ZScrollBarUI;

class ZListUI : public ZContainerUI {
  Q_OBJECT
 public:
  explicit ZListUI(QWidget* parent = nullptr);
  ~ZListUI() override;
  QString GetClassName() const override { return "ZListUI"; }

  void UpdateLayout() override;
  void CreateClient() override;

  void AddItem(QWidget* widget, int height, bool selectable);
  ZControlUI* AddSpace(int height);
  void Remove(QWidget* widget);
  void RemoveAll();
  void SetHeader(QWidget* widget, int height);
  QWidget* GetItem(int n) const;
  int IndexOf(QWidget* widget) const;
  int GetItemCount() const { return static_cast<int>(m_Items.size()); }
  int GetCurSel() const { return m_CurSel; }
  bool SetCurSel(int n, bool notify);
  bool IsItemSelectable(QWidget* widget) const;
  int HitTest(QPoint global) const;
  int GetContentHeight() const;
  QWidget* GetListClient() const { return m_ListClient; }
  ZScrollBarUI* GetVScrollBar() const { return m_VBar; }

  int dropWidth = 0;
  int dropMaxHeight = 0;

 public slots:
  void OnVScroll(ZScrollBarUI* bar, int value);
  void OnHScroll() {}

 protected:
  void wheelEvent(QWheelEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  struct Item {
    QWidget* widget;
    int height;
    bool selectable;
  };
  int HeaderHeight() const;
  void LayoutClient();
  void LayoutScrollBars();

  std::vector<Item> m_Items;
  std::vector<QWidget*> m_Shown;  // entries the last layout placed
  int m_CurSel = -1;
  QWidget* m_ListClient = nullptr;
  QWidget* m_Header = nullptr;
  ZScrollBarUI* m_VBar = nullptr;
};

}  // namespace penpanel
