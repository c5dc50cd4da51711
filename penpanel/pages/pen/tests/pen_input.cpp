/*
 * Builds synthetic mouse and pen events in widget coordinates and delivers them straight to one
 * widget, bypassing the window system.
 */
#include "penpanel/pages/pen/tests/pen_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPixmap>
#include <QTabletEvent>
#include <QWidget>

namespace penpanel::testing {

namespace {

void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
  // sendEvent returns after the handlers have run, so the event can live on the stack and a test
  // can check results at once.
  QApplication::sendEvent(w, &e);
}

}  // namespace

void Press(QWidget* w, QPoint at) { SendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
void Move(QWidget* w, QPoint to) { SendMouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton); }
void Release(QWidget* w, QPoint at) { SendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }

void Tablet(QWidget* w, int type, QPoint at, double pressure) {
  const auto t = static_cast<QEvent::Type>(type);
  // Qt separates the button that caused an event from those held: a move has no cause but the left
  // one held, a release the reverse.
  const Qt::MouseButton button = t == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons buttons = t == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
  QTabletEvent e(t, QPointF(at), QPointF(w->mapToGlobal(at)), QTabletEvent::Stylus, QTabletEvent::Pen, pressure, 0, 0,
                 0, 0, 0, Qt::NoModifier, 1, button, buttons);
  QApplication::sendEvent(w, &e);
}

void SaveShot(QWidget& w, const QString& name) {
  // Saving does not create folders, so the path is made first.
  QDir().mkpath(QStringLiteral(PENSUITE_SCREENS_DIR));
  EXPECT_TRUE(w.grab().save(QStringLiteral(PENSUITE_SCREENS_DIR "/") + name)) << name.toStdString();
}

}  // namespace penpanel::testing
