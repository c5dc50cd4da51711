#pragma once
// An owner-drawn tree of items with normal, hot and selected looks.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

namespace penpanel {

struct ZTreeItem {
  static constexpr int kNormal = 0;
  static constexpr int kHot = 1;
  static constexpr int kSelected = 2;

  QString text;
  QFont font;
  QColor normalColor{Qt::white};
  QColor hotColor{171, 216, 129};
  QColor selectedColor{113, 195, 35};
  QColor textColor{Qt::black};
  std::unique_ptr<QImage> normalBkImage, hotBkImage, selectedBkImage, icon;
  int look = kNormal;
  bool expanded = true;
  bool selectable = true;
  bool iconHeight = false;  // row height from the icon
  int indent = 30;
  ZTreeItem* parent = nullptr;
  std::vector<std::unique_ptr<ZTreeItem>> children;

  int RowHeight() const;
  void SetRowHeight(int height);  // taken only above 10
  int ItemWidth() const;
  int TotalHeight() const;  // with the expanded descendants
  void SetLook(int look, bool descendants);

 private:
  int m_RowHeight = 30;
};

class ZTreeCtrl : public QWidget {
  Q_OBJECT
 public:
  explicit ZTreeCtrl(QWidget* parent = nullptr);
  ~ZTreeCtrl() override;

  ZTreeItem* AddItem(const QString& text);
  ZTreeItem* AddChild(ZTreeItem* parent, const QString& text);
  void Clear();
  void SetRowHeight(int height);
  ZTreeItem* ItemAt(QPoint pos);
  ZTreeItem* GetCurrentItem() const { return m_Current; }

  QColor bkColor{Qt::white};
  std::unique_ptr<QImage> bkImage;
  bool fullRowHit = true;

 signals:
  void ClickedItem(ZTreeItem* item);
  void CurrentItemChanged(ZTreeCtrl* tree);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  std::vector<std::unique_ptr<ZTreeItem>> m_Items;
  ZTreeItem* m_Current = nullptr;
};

}  // namespace penpanel
