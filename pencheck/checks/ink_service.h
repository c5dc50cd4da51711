#pragma once
// The Windows Ink input service. Linux has no counterpart: pen input needs no
// system service here, so the service counts as present and running, and
// starting it has nothing to do.

namespace pencheck {

bool IsWinInkServicePresent();
bool IsWinInkServiceRunning();
// True when the service runs afterwards.
bool StartWinInkService();

}  // namespace pencheck
