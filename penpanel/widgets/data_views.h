#pragma once
// Data-source-driven views of the kit: a list of variable-height cells, a
// flow of equal cells and a scrolling tree whose rows come from a proxy.
// Only the rows in view get widgets.

#include "penpanel/widgets/control_ui.h"

#include <QVariant>
#include <QWidget>

#include <memory>
#include <vector>

class QScrollBar;

namespace penpanel {

class ZListCell : public QWidget {
  Q_OBJECT
 public:
  explicit ZListCell(QWidget* parent = nullptr) : QWidget(parent) {}
  qint64 id = -1;
  int row = -1;
};

class ZListViewDataSource {
 public:
  virtual ~ZListViewDataSource() = default;
  virtual int RowCount() = 0;
  virtual int RowHeight(int row) = 0;
  virtual int HeaderHeight() = 0;
  virtual ZListCell* CellForRow(int row) = 0;  // a new parentless cell
  virtual QWidget* HeaderWidget() = 0;         // a new parentless widget or null
};

class ZListView : public QWidget {
  Q_OBJECT
 public:
  explicit ZListView(QWidget* parent = nullptr, ZListViewDataSource* source = nullptr);
  void SetDataSource(ZListViewDataSource* source) { m_Source = source; }
  void Reload(bool rebuildHeader);
  ZListCell* FindCellByRow(int row) const;
  ZListCell* FindCellById(qint64 id) const;
  QScrollBar* GetVScrollBar() const { return m_VBar; }
  QWidget* GetClient() const { return m_Client; }

 public slots:
  void OnVScroll();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  ZListViewDataSource* m_Source = nullptr;  // not owned
  QWidget* m_Client = nullptr;
  QWidget* m_Header = nullptr;
  QScrollBar* m_VBar;
};

class ZFlowViewDataSource {
 public:
  virtual ~ZFlowViewDataSource() = default;
  virtual int CellCount() = 0;
  virtual QSize CellSize() = 0;  // 0 or below counts as 30
  virtual QWidget* CellAt(int index) = 0;  // a new parentless widget
  virtual QWidget* HeaderWidget() { return nullptr; }
};

class ZFlowView : public ZControlUI {
  Q_OBJECT
 public:
  explicit ZFlowView(QWidget* parent = nullptr);
  void SetDataSource(ZFlowViewDataSource* source) { m_Source = source; }
  void Reload();
  QWidget* GetClient() const { return m_Client; }
  QScrollBar* GetVScrollBar() const { return m_VBar; }

  int hSpacing = 2;
  int vSpacing = 2;

 public slots:
  void OnVScroll();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  ZFlowViewDataSource* m_Source = nullptr;  // not owned
  QWidget* m_Client;
  QWidget* m_Header;
  QScrollBar* m_HBar;
  QScrollBar* m_VBar;
};

struct ZTreeViewItem {
  ZTreeViewItem();
  qint64 id;
  int rowHeight = 30;
  bool expanded = true;
  QVariant value;
  ZTreeViewItem* parent = nullptr;
  std::vector<std::unique_ptr<ZTreeViewItem>> children;
  ZTreeViewItem* AddChild(const QVariant& value);
};

class ZTreeViewProxy {
 public:
  virtual ~ZTreeViewProxy() = default;
  virtual void FillHeader(QWidget* header) {}
  // The row widget of an item (parentless); the default shows its value.
  virtual QWidget* MakeRowWidget(ZTreeViewItem* item);
};

class ZTreeView : public QWidget {
  Q_OBJECT
 public:
  explicit ZTreeView(QWidget* parent = nullptr);
  ~ZTreeView() override;
  void SetProxy(ZTreeViewProxy* proxy) { m_Proxy = proxy; }
  ZTreeViewItem* AddItem(const QVariant& value);
  ZTreeViewItem* FindItem(qint64 id) const;
  void DeleteItem(ZTreeViewItem* item);
  void Reload();
  QWidget* GetClient() const { return m_Client; }
  QScrollBar* GetVScrollBar() const { return m_VBar; }

 public slots:
  void OnVScroll();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  ZTreeViewProxy m_DefaultProxy;
  ZTreeViewProxy* m_Proxy = &m_DefaultProxy;  // not owned
  QWidget* m_Header;
  QWidget* m_Client;
  QScrollBar* m_HBar;
  QScrollBar* m_VBar;
  std::vector<std::unique_ptr<ZTreeViewItem>> m_Items;
};

class ZViewController : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  void* first = nullptr;
  void* second = nullptr;
};

}  // namespace penpanel
