#pragma once
// Process-wide handles of the outside windows Penhost feeds: the companion
// application's bar (class "PivraBar", title "Pivra") with its registered
// message "PAD_MOUSE_EVENT", and the wheel overlay window (property
// "NorviWheelAppWnd" holding the wheel marker). Looked for at start and again
// on every main-window tick while missing; read by the pen output.

#include <cstdint>

#include "platform/window/messages.h"

namespace penhost {

inline constexpr const char* kCompanionClass = "PivraBar";
inline constexpr const char* kCompanionTitle = "Pivra";
inline constexpr const char* kCompanionMessageName = "PAD_MOUSE_EVENT";

// Finds the companion window and registers its message, unless the
// remembered window still exists.
void FindCompanionWnd();
// Finds the wheel overlay window unless the remembered one still exists.
void FindWheelWnd();

platform::WindowHandle CompanionWnd();
uint32_t CompanionMessage();
platform::WindowHandle WheelWnd();

// Whether the pointer-injection library reported itself ready at start.
bool IsInjectReady();
void SetInjectReady(bool ready);

}  // namespace penhost
