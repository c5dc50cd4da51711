#pragma once
// The frameless windows' title bar (a colour or a stretched picture that
// drags its window) and the page switcher (a tab widget without tab bar).

#include "penpanel/widgets/control_ui.h"

#include <QImage>

#include <memory>

class QTabWidget;
class QVBoxLayout;

namespace penpanel {

class ZMenuBar : public ZControlUI {
  Q_OBJECT
 public:
  // `window`: the window the bar drags (the one it sits in), which outlives the bar.
  explicit ZMenuBar(QWidget& window, QWidget* parent = nullptr);
  ~ZMenuBar() override;

  void SetBkImage(std::unique_ptr<QImage> image);
  void SetBkImageFile(const QString& path);

  QColor bkColor{0, 0, 0, 0};  // transparent: the parent shows through
  bool dragEnabled = false;

 public slots:
  void showMaxRestore();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  QWidget& m_Window;
  std::unique_ptr<QImage> m_BkImage;
  bool m_Pressed = false;
  QPoint m_PressPos;
};

class ZTabCtrl : public ZControlUI {
  Q_OBJECT
 public:
  explicit ZTabCtrl(QWidget* parent = nullptr);
  ~ZTabCtrl() override;
  QString GetClassName() const override { return "ZTabCtrl"; }

  void ShowTabBar(bool show);
  void SetCurSel(int index);
  void SetMargins(int left, int top, int right, int bottom);
  QTabWidget* GetTabWidget() const { return m_Tabs; }

 private:
  QTabWidget* m_Tabs;
  QVBoxLayout* m_Layout;
};

}  // namespace penpanel
