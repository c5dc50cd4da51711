#pragma once
// Finding the suite's and outside windows by a window property.

#include <cstdint>
#include <string>

#include "platform/window/messages.h"

namespace foundation {

// The first window whose property `name` holds `value`: message-only windows
// first, then top-level windows. 0 when none.
platform::WindowHandle FindWndByProp(uint64_t value, const std::string& name);

}  // namespace foundation
