#pragma once
// The kit's container base (a client widget parenting the children, padding,
// lazy relayout at the next paint) and the callback-painted canvas.

#include "penpanel/widgets/control_ui.h"

#include <functional>
#include <vector>

namespace penpanel {

class ZContainerUI : public ZControlUI {
  Q_OBJECT
 public:
  explicit ZContainerUI(QWidget* parent = nullptr);
  ~ZContainerUI() override;
  QString GetClassName() const override { return "ZContainerUI"; }

  virtual void UpdateLayout();
  virtual void CreateClient();

  // Takes ownership (through the client); null does nothing.
  void Add(ZControlUI* child);
  // Add at `index` (clamped to 0..GetCount()).
  void Insert(int index, ZControlUI* child);
  void RemoveAll();
  void Remove(QWidget* child);
  int IndexOf(QWidget* child) const;
  ZControlUI* GetItem(int n) const;
  int GetCount() const { return static_cast<int>(m_Children.size()); }
  void SetPadding(int left, int top, int right, int bottom);
  const Edges& GetPadding() const { return m_Padding; }
  ZControlUI* GetClient() const { return m_Client; }

 protected:
  struct Entry {
    ZControlUI* child;
    int size;
  };
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  // A container without a client of the plain kind (the list) skips this.
  explicit ZContainerUI(QWidget* parent, bool createClient);

  std::vector<Entry> m_Children;
  ZControlUI* m_Client = nullptr;
  bool m_LayingOut = false;
  bool m_LayoutDirty = false;
  Edges m_Padding;
};

class ZCanvasUI : public ZControlUI {
  Q_OBJECT
 public:
  using PaintCallback = std::function<void(ZCanvasUI* canvas, QPainter* painter, const QRect& rect, void* user)>;
  ZCanvasUI();
  QString GetClassName() const override { return "ZCanvasUI"; }
  void SetPaintCallback(PaintCallback callback, void* user);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  PaintCallback m_Callback;
  void* m_User = nullptr;
};

}  // namespace penpanel
