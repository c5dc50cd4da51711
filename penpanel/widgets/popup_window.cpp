/*
 * Turns a window kind into flags and attributes, then applies them to a widget. PopupSetUpOf is a
 * pure lookup, and SetUpPopup carries out its result. The mode decides whether the widget's
 * existing flags are extended, replaced or left alone, so a wrong mode can drop flags set earlier.
 */
#include "penpanel/widgets/popup_window.h"

#include <QWidget>

namespace penpanel {

PopupSetUp PopupSetUpOf(PopupKind kind) {
  constexpr Qt::WindowFlags kFrameless = Qt::FramelessWindowHint;
  constexpr Qt::WindowFlags kAbove = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
  constexpr Qt::WindowFlags kNoFocus = kAbove | Qt::WindowDoesNotAcceptFocus;
  using F = PopupSetUp::Flags;
  switch (kind) {
    case PopupKind::kMainWindow:
      return {F::kReplace, kFrameless, {Qt::WA_TranslucentBackground}};
    case PopupKind::kTipDialog:
      return {F::kReplace, kFrameless, {}};
    case PopupKind::kFrameless:
      // The frameless hint carries no window type, so adding it leaves an embedded page embedded.
      return {F::kAdd, kFrameless, {Qt::WA_TranslucentBackground}};
    case PopupKind::kPopup:
      return {F::kAdd, Qt::Popup | Qt::FramelessWindowHint, {Qt::WA_TranslucentBackground}};
    case PopupKind::kToolWindow:
      return {F::kAdd, kAbove, {}};
    case PopupKind::kTopDialog:
      return {F::kReplace, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint, {}};
    case PopupKind::kOverlay:
      return {F::kReplace, kNoFocus, {Qt::WA_ShowWithoutActivating, Qt::WA_TranslucentBackground}};
    case PopupKind::kFloatingWindow:
      return {F::kAdd, kNoFocus, {Qt::WA_ShowWithoutActivating, Qt::WA_TranslucentBackground}};
    case PopupKind::kClickThroughOverlay:
      return {F::kAdd, kNoFocus | Qt::WindowTransparentForInput,
              {Qt::WA_TransparentForMouseEvents, Qt::WA_ShowWithoutActivating, Qt::WA_TranslucentBackground}};
    case PopupKind::kTranslucentPage:
      return {F::kKeep, {}, {Qt::WA_TranslucentBackground}};
  }
  // Reached only by a value outside the enumeration; the default mode kKeep then leaves the window
  // unchanged.
  return {};
}

void SetUpPopup(QWidget* window, PopupKind kind) {
  const PopupSetUp setUp = PopupSetUpOf(kind);
  // setWindowFlags hides a widget that is already showing, which is why kKeep avoids the call
  // altogether.
  if (setUp.mode == PopupSetUp::Flags::kAdd) window->setWindowFlags(window->windowFlags() | setUp.flags);
  if (setUp.mode == PopupSetUp::Flags::kReplace) window->setWindowFlags(setUp.flags);
  for (Qt::WidgetAttribute attribute : setUp.attributes) window->setAttribute(attribute, true);
}

}  // namespace penpanel
