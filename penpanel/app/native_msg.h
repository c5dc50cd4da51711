#pragma once
// The application's message filter: mouse moves while an on-screen keyboard
// is shown, window activations for the floating editors, and the copied-data
// channel from Penhost to the main window's endpoint.

#include "penpanel/base/installed_service.h"
#include "penpanel/base/refusal_log.h"
#include "platform/window/messages.h"

#include <json/value.h>

#include <string>

namespace penpanel {

// The main window's endpoint; copied data to any other handle is not ours. 0 before Init.
void SetMainWndHandle(platform::WindowHandle hwnd);
platform::WindowHandle GetMainWndHandle();

// Why a copied-data message is refused; empty when it is accepted.
std::string CopyDataRefusal(platform::WindowHandle target, uint64_t wParam, const platform::CopyData& data,
                            int believedPid);
// The text of an accepted message: up to the first NUL, never beyond cbData.
std::string CopyDataText(const platform::CopyData& data);
// Acts on Penhost's JSON text (GUI thread): commands 278, 280, 281 and 0.
void HandleCopyDataText(const std::string& text);

inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_ACTIVATE = 0x0006;

// Always 0. WM_MOUSEMOVE and WM_ACTIVATE are handled at once on the calling
// (GUI) thread. Copied data comes through the main window's endpoint instead.
int64_t HandleNativeMsg(const platform::Msg& msg);
// The refusals of copied data the application writes to its log (the installed one).
void InstallCopyDataRefusals(RefusalLog* refusals);
using InstalledCopyDataRefusals = ScopedService<RefusalLog, &InstallCopyDataRefusals>;

// WM_COPYDATA alone, believing only process `believedPid` (the Penhost this application started).
int64_t HandleCopyDataMsg(const platform::Msg& msg, int believedPid);

}  // namespace penpanel
