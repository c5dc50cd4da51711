#pragma once
// Text measurement for controls that lay themselves out, and the
// no-activation style of the key view and pen data windows. GUI thread.

#include <QSize>
#include <QString>

class QFont;
class QWidget;

namespace penpanel {

// Width: the text's horizontal advance; height: the font's line height.
QSize GetTextExtent(const QString& text, const QFont& font);
// An inactive-only window neither takes focus nor is activated when shown.
void SetWndNoActivate(QWidget* widget, bool activatable);

}  // namespace penpanel
