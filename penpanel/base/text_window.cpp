/*
 * Measures text with Qt font metrics, and switches a widget's show-without-activating attribute
 * and no-focus window flag together.
 */
#include "penpanel/base/text_window.h"

#include <QFontMetrics>
#include <QWidget>

namespace penpanel {

QSize GetTextExtent(const QString& text, const QFont& font) {
  const QFontMetrics metrics(font);
  return {metrics.horizontalAdvance(text), metrics.height()};
}

void SetWndNoActivate(QWidget* widget, bool activatable) {
  if (!widget) return;
  widget->setAttribute(Qt::WA_ShowWithoutActivating, !activatable);
  // Changing a window flag hides a visible widget in Qt, so the caller has to show it again.
  widget->setWindowFlag(Qt::WindowDoesNotAcceptFocus, !activatable);
}

}  // namespace penpanel
