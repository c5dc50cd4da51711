#pragma once
// Input and shots for the pen tab's tests, without a test world of their own:
// mouse and tablet events sent straight to a widget, and screenshots.

#include <QPoint>
#include <QString>

class QWidget;

namespace penpanel::testing {

// Mouse input sent straight to a widget (local positions).
void Press(QWidget* w, QPoint at);
void Move(QWidget* w, QPoint to);
void Release(QWidget* w, QPoint at);

// Tablet input sent to a widget, positions local to it; pressure 0..1.
void Tablet(QWidget* w, int type, QPoint at, double pressure);

// The pixels of a shot saved into the build's screens folder.
void SaveShot(QWidget& w, const QString& name);

}  // namespace penpanel::testing
