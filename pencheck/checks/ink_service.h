#pragma once
// The tablet input service, asked by its three names in order. On Linux it is
// uinput (platform/system/tablet_input.h): present while the device node
// exists, running while this user can write to it.

namespace pencheck {

bool IsWinInkServicePresent();
bool IsWinInkServiceRunning();
// True when one of the services runs afterwards.
bool StartWinInkService();

}  // namespace pencheck
