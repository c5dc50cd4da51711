#pragma once
// Windows of the suite's message system: a handle, a procedure and the thread
// that created it. A window with a class name is also published as an endpoint
// other processes can find and reach (see endpoint.h).

#include <string>

#include "platform/window/messages.h"

namespace platform {

// Creates a window owned by the calling thread. WM_NCCREATE and WM_CREATE go to
// `proc` before this returns (lParam points at a CreateStruct carrying
// `createParam`); creation fails, returning 0, when WM_NCCREATE answers 0 or
// WM_CREATE answers -1. `messageOnly` false makes a top-level window.
WindowHandle CreateWindow(const std::string& className, const std::string& title, WndProc proc,
                          void* createParam, bool messageOnly = true);
// Owner thread only: unpublishes the window, delivers WM_DESTROY and then
// WM_NCDESTROY, and forgets it. False from another thread or for no window.
bool DestroyWindow(WindowHandle hwnd);
// A window of this process, or a published window of a live process.
bool IsWindow(WindowHandle hwnd);
// The default procedure: WM_CLOSE destroys the window, WM_NCCREATE answers 1,
// everything else 0.
int64_t DefWindowProc(WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam);

// A pointer-sized slot per window for its procedure's object (local windows).
bool SetWindowUserData(WindowHandle hwnd, void* data);
void* GetWindowUserData(WindowHandle hwnd);

}  // namespace platform
