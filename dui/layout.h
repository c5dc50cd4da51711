#pragma once
// Containers and the box layouts. A vertical box gives each child its fixed
// height, shares the rest of its height equally among the children without
// one (bounded by their minimum and maximum), and stretches children across
// its width unless they have a fixed width; the horizontal box does the same
// turned by 90 degrees. Insets shrink the box, paddings keep room around a
// child, floating children are placed by their own fixed position.

#include "dui/control.h"

#include <memory>
#include <vector>

namespace dui {

class CContainerUI : public CControlUI {
 public:
  ~CContainerUI() override;
  QString GetClass() const override;
  void* GetInterface(const QString& name) override;

  // Takes ownership; false for null.
  bool Add(CControlUI* control);
  bool AddAt(CControlUI* control, int index);
  bool Remove(CControlUI* control);
  void RemoveAll();
  int GetCount() const { return static_cast<int>(m_items.size()); }
  CControlUI* GetItemAt(int index) const;
  int GetItemIndex(CControlUI* control) const;

  QMargins GetInset() const { return m_rcInset; }
  void SetInset(const QMargins& m);
  int GetChildPadding() const { return m_iChildPadding; }
  void SetChildPadding(int p);
  void SetAttribute(const QString& name, const QString& value) override;

  void SetPos(const QRect& rc) override;
  void SetManager(CPaintManagerUI* manager, CContainerUI* parent, bool init) override;
  CControlUI* FindControlAt(const QPoint& pt) override;
  CControlUI* FindControlByName(const QString& name) override;
  void DoPaint(QPainter& p, const QRect& rcPaint) override;
  void SetVisible(bool visible) override;

 protected:
  // Places floating children relative to this container.
  void SetFloatPos(CControlUI* child);
  std::vector<std::unique_ptr<CControlUI>> m_items;
  QMargins m_rcInset;
  int m_iChildPadding = 0;
};

class CVerticalLayoutUI : public CContainerUI {
 public:
  QString GetClass() const override;
  void* GetInterface(const QString& name) override;
  void SetPos(const QRect& rc) override;
};

class CHorizontalLayoutUI : public CContainerUI {
 public:
  QString GetClass() const override;
  void* GetInterface(const QString& name) override;
  void SetPos(const QRect& rc) override;
};

// Shows one of its children at a time, each over the whole tab rectangle.
class CTabLayoutUI : public CContainerUI {
 public:
  QString GetClass() const override;
  void* GetInterface(const QString& name) override;
  bool SelectItem(int index);
  // The first page until another is selected.
  int GetCurSel() const { return m_iCurSel < 0 && GetCount() > 0 ? 0 : m_iCurSel; }
  void SetPos(const QRect& rc) override;
  CControlUI* FindControlAt(const QPoint& pt) override;
  void DoPaint(QPainter& p, const QRect& rcPaint) override;

 private:
  int m_iCurSel = -1;
};

}  // namespace dui
