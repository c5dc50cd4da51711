#pragma once
// Xlib hands every protocol error to one process-wide handler, whose default
// ends the process. For the desktop backends a window that vanished between
// two requests is normal, so their errors are counted instead, per thread:
// an error reaches the thread that waits on its connection (XSync, a reply,
// reading events), so a caller can tell whether its own requests failed.

namespace platform::x11 {

// Puts the counting handler in place; once per process, from any thread.
void CountXErrors();
// Errors seen on the calling thread so far.
unsigned long XErrorsOnThisThread();

}  // namespace platform::x11
