#pragma once
// Thread message queues. Every thread gets its queue the first time it calls
// any of these; windows and thread timers belong to the thread that created
// them, and their procedures run only on that thread, while it pumps.
//
// Retrieval order: messages sent from other threads or processes are handled
// inside GetMessage/PeekMessage first (never returned), then posted messages
// in order, then a pending WM_QUIT, then due thread timers as WM_TIMER.
// Waits for timers use the process clock (platform::Clock()); waits across
// threads and processes with a time-out use real time.

#include <cstdint>
#include <optional>

#include "platform/window/messages.h"

namespace platform {

// Blocks until a message arrives; false when it is WM_QUIT (msg.wParam then
// holds the exit code).
bool GetMessage(Msg& msg);
// Does not block; true when a message was found (WM_QUIT included).
bool PeekMessage(Msg& msg, bool remove);
// Like GetMessage, waiting at most `timeoutMs` (real time); false when
// nothing came by then. WM_QUIT is returned like any message.
bool GetMessageWithin(Msg& msg, uint32_t timeoutMs);
// Runs the window procedure of msg.hwnd, or the timer procedure of a thread
// timer's WM_TIMER. Returns the procedure's result (0 when nothing ran).
int64_t DispatchMessage(const Msg& msg);

// Any thread. A window of this process gets it in its owner thread's queue; a
// published window of another process gets it through its endpoint. False
// when the window does not exist or cannot be reached.
bool PostMessage(WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam);
// Makes the calling thread's GetMessage return false once, with `exitCode`.
void PostThreadQuit(int exitCode);

// Windows of this process only: a direct call on the owner thread, otherwise
// handed to the owner thread and waited for (while waiting, messages sent to
// the calling thread are still handled). 0 when the window is gone.
int64_t SendMessage(WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam);
// Like SendMessage, also for published windows of other processes (lParam
// travels as a plain value). nullopt when the window is gone or did not answer
// within `timeoutMs`.
std::optional<int64_t> SendMessageTimeout(WindowHandle hwnd, uint32_t msg, uint64_t wParam,
                                          int64_t lParam, uint32_t timeoutMs);
// Inside a window procedure handling a message sent from another thread or
// process: lets the sender go on at once with `result`. False otherwise.
bool ReplyMessage(int64_t result);

}  // namespace platform
