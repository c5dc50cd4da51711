#pragma once
// The Wintab monitor: an outside diagnosis window that carries the property
// "WinTabMonitor" with the suite marker and receives trace texts as copied
// data. Nothing comes back from it; without one the feed is silent.

#include <cstdint>
#include <string_view>

#include "platform/window/messages.h"

namespace penhost {

// How long a trace may wait for a monitor that does not answer.
inline constexpr uint32_t kMonitorSendTimeoutMs = 1000;

// Looks for the monitor window unless the remembered one still exists.
void FindMonitorWnd();
// The remembered monitor window, 0 when none is known.
platform::WindowHandle MonitorWnd();
// Sends `text` (with a terminating zero when `withNul`) as copied data of
// `kind`. The receiver's result, 0 when no monitor is known or it did not answer.
int64_t SendToMonitor(uint64_t kind, std::string_view text, bool withNul);
// Sends `text` with a terminating zero as a plain trace line.
int64_t SendTextToMonitor(std::string_view text);

}  // namespace penhost
