#pragma once
// Thread timers: bound to the thread that sets them, they fire as WM_TIMER
// (hwnd 0, wParam = id) only while that thread pumps its queue, timed by the
// process clock. DispatchMessage then calls the timer's procedure.

#include <cstdint>

#include "platform/window/messages.h"

namespace platform {

// Shorter intervals are raised to this, so a timer of 0 ms cannot starve
// the queue.
inline constexpr uint32_t kMinTimerIntervalMs = 10;

// With the id of a timer of the calling thread: re-arms it (new interval and
// procedure, counting from now) and returns the same id. Otherwise creates a
// timer and returns its new id, unique in the process (never 0).
uint32_t SetThreadTimer(uint32_t id, uint32_t intervalMs, TimerProc proc);
// Any thread: the timer stops at once; a WM_TIMER already taken from the queue
// dispatches to nothing. False when no such timer exists.
bool KillThreadTimer(uint32_t id);

}  // namespace platform
