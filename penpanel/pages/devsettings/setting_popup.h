#pragma once
// What the device and advanced settings pop-ups share: the window set-up, the
// rounded shadowed frame with its title and scrolling body, the place beside
// the owner (the application's main window), the scroll drag a press on the
// body starts, and their labels, switch rows and sliders.

#include "penpanel/widgets/control_ui.h"

#include <QEvent>
#include <QPointer>

class QMouseEvent;

namespace penpanel {

class ZHBoxUI;
class ZLabelUI;
class ZOptionUI;
class ZSliderUI;
class ZVBoxUI;

class ZSettingPopup : public ZControlUI {
  Q_OBJECT
 protected:
  ZSettingPopup(const QString& objectName, QWidget& owner);

  // The frame: a shadowed rounded box with the title on top; the scrolling body
  // is made but left for the caller to fill and add last.
  ZVBoxUI* CreateFrame(const QString& title, int bottomPadding);
  // Beside the owner's right edge, vertically centred.
  void PlaceBesideOwner();
  // A press on the body (not on a scroll bar, slider or button) drags the
  // body's scroll bar; release and move follow the drag.
  void DragBodyScroll(QObject* watched, QMouseEvent* event);

  ZVBoxUI* m_ScrollBox = nullptr;

 private:
  // Held weakly: the one pop-up of the process may outlive the window it was given.
  QPointer<QWidget> m_Owner;
};

// A label of one line in a named skin colour and font.
ZLabelUI* SettingLabel(const QString& name, const QString& text, const char* color, int font, int height,
                       Qt::Alignment align = Qt::AlignLeft);
// A wrapped description: one line per started `wrap` pixels of text.
ZLabelUI* DescLabel(const QString& text, int wrap);

// A switch row: a title with an optional wrapped description, the switch on the right.
struct SwitchRow {
  ZHBoxUI* row;
  ZOptionUI* option;
};
SwitchRow CreateSwitchRow(const QString& name, const QString& title, const QString& desc, int wrapWidth);

// A rounded paragraph box in the paragraph colour.
ZVBoxUI* ParagraphBox();

// The pop-ups' slider look; `inset` is the horizontal inset of its track.
void StyleSlider(ZSliderUI* slider, int inset);

}  // namespace penpanel
