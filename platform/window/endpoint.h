#pragma once
// Windows other programs address: properties, finding windows across the
// processes of this user, registered message numbers and copied data.
// The files and the socket frames behind this are described in endpoint_wire.h.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/window/messages.h"

namespace platform {

// Windows of this process only; a published window's entry is rewritten so
// other processes see the new value.
bool SetProp(WindowHandle hwnd, const std::string& name, uint64_t value);
// Also reads the entry of a published window of another process.
std::optional<uint64_t> GetProp(WindowHandle hwnd, const std::string& name);
// The window's title (its caption); also of another process's published window.
std::optional<std::string> GetWindowText(WindowHandle hwnd);

// The first window whose property `name` equals `value`: message-only windows
// first, then top-level ones, each group in handle order. 0 when none.
WindowHandle FindWindowByProp(const std::string& name, uint64_t value);
// The first top-level window with that class and title (nullopt: any). 0 when none.
WindowHandle FindWindow(const std::optional<std::string>& className,
                        const std::optional<std::string>& title);

// The same number for the same name (ASCII case ignored) in every process, in
// kRegisteredMessageFirst..kRegisteredMessageLast.
uint32_t RegisterWindowMessage(const std::string& name);

// Largest copied-data block accepted by a receiver.
inline constexpr uint32_t kMaxCopyDataBytes = 16u << 20;

// Sends WM_COPYDATA synchronously: the target's owner thread runs its
// procedure with lParam pointing at a CopyData, and its result comes back.
// nullopt when the target is gone, refuses, or does not answer within
// `timeoutMs` (the sender never waits longer than that).
std::optional<int64_t> SendCopyData(WindowHandle target, uint64_t wParam, uint64_t dwData,
                                    std::span<const uint8_t> bytes, uint32_t timeoutMs);

// Copied data sent to `hwnd` (a published window of this process) by another
// process with this `wParam` is answered by `handler` on the thread that reads
// the window's socket instead of its owner thread: the sender waits for one
// thread less. The handler runs on any thread, one call at a time, and must
// not wait for the owner thread. Copied data with another wParam, and sends
// from this process, still go to the procedure. An empty handler hands the
// messages back to the procedure and returns once no call of the old one
// runs; destroying the window does the same. False when there is no such
// window of the calling thread.
using CopyDataReader = std::function<int64_t(const CopyData&)>;
bool SetCopyDataReader(WindowHandle hwnd, uint64_t wParam, CopyDataReader handler);

}  // namespace platform
