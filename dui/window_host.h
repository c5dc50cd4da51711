#pragma once
// The QWidget behind a WindowImplBase: paints the control tree and turns Qt
// events into the window's messages and the controls' mouse events.

#include "dui/ui_defs.h"

#include <QEvent>
#include <QWidget>

namespace dui {

class WindowImplBase;
class CControlUI;

// A message queued by PostMessage.
class PostedMessageEvent : public QEvent {
 public:
  static QEvent::Type EventType();
  PostedMessageEvent(uint32_t msg, WPARAM w, LPARAM l) : QEvent(EventType()), message(msg), wParam(w), lParam(l) {}
  uint32_t message;
  WPARAM wParam;
  LPARAM lParam;
};

class WindowHost : public QWidget {
 public:
  explicit WindowHost(WindowImplBase& owner);
  ~WindowHost() override;
  // The window is going: WM_DESTROY, then the widget is deleted later.
  void Destroy();
  // SC_MAXIMIZE's default handling.
  void MaximizeByCommand();

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void SetHot(CControlUI* c, const QPoint& pt);
  WindowImplBase* m_owner;
  bool m_maximizing = false;
};

}  // namespace dui
