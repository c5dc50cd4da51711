#pragma once
// The window set-up of Penpanel's frameless windows, pop-ups and overlays:
// each kind names the window flags and widget attributes a window of that
// kind gets. Call once while building the window, before it is shown.

#include <Qt>

#include <vector>

class QWidget;

namespace penpanel {

enum class PopupKind {
  kMainWindow,          // the main window: frameless in place of its own flags, see-through corners
  kTipDialog,           // the plain tip dialog: frameless in place of its own flags, opaque
  kFrameless,           // a frameless window or page with see-through corners
  kPopup,               // an editor or settings pop-up: closes on a press elsewhere, see-through corners
  kToolWindow,          // a small window above all others, opaque, no taskbar entry
  kTopDialog,           // a frameless dialog above all others (flags replaced)
  kOverlay,             // never takes focus or activation, see-through, above all others (flags replaced)
  kFloatingWindow,      // as an overlay, keeping the flags the widget has
  kClickThroughOverlay, // as a floating window, and every press goes through to the windows below
  kTranslucentPage,     // a page drawn inside another window: only its corners see-through
};

struct PopupSetUp {
  enum class Flags { kKeep, kAdd, kReplace };  // what happens to the widget's own flags
  Flags mode = Flags::kKeep;
  Qt::WindowFlags flags;
  std::vector<Qt::WidgetAttribute> attributes;  // set in this order, after the flags
};

// The flags and attributes of a kind.
PopupSetUp PopupSetUpOf(PopupKind kind);

// Gives `window` the flags and attributes of `kind`.
void SetUpPopup(QWidget* window, PopupKind kind);

}  // namespace penpanel
