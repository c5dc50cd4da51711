#pragma once
// The Wintab monitor: an outside diagnosis window that carries the property
// "WinTabMonitor" with the suite marker and receives trace texts as copied
// data. Nothing comes back from it; without one the feed is silent.
//
// Traces are queued and sent by the feed's own thread, so no caller (the pen
// path and the Wintab requests call it under the server lock) ever waits on
// the monitor. A monitor that lags loses what does not fit the queue.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/window/messages.h"

namespace penhost {

// How long the feed's thread waits for a monitor that does not answer.
inline constexpr uint32_t kMonitorSendTimeoutMs = 1000;
// Traces waiting for the monitor; beyond this new ones are dropped.
inline constexpr size_t kMaxQueuedTraces = 512;

// Looks for the monitor window unless the remembered one still exists.
void FindMonitorWnd();
// The remembered monitor window, 0 when none is known.
platform::WindowHandle MonitorWnd();
// Queues `text` (with a terminating zero when `withNul`) as copied data of
// `kind` for the monitor. False when no monitor is known or the queue is full.
bool SendToMonitor(uint64_t kind, std::string_view text, bool withNul);
// Queues `text` with a terminating zero as a plain trace line.
bool SendTextToMonitor(std::string_view text);

}  // namespace penhost
