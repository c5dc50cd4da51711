#pragma once
// Whether what the pen driver needs outside Penpanel is in place: the Wintab
// library's system copies ("lib32" and "lib" below the Windows folder of the
// installation, as the installer and Pencheck place them) with the version of the reference copy
// in the program folder, the tablet input service and the virtual HID device
// (platform/system/tablet_input.h: uinput, and the suite's udev rule). The
// simulated desktop has none of these system pieces: there only Penhost's
// program beside Penpanel is asked for.

#include <QString>

#include <cstdint>

namespace penpanel {

// The reference copy, below the program folder.
inline constexpr const char* kWintabReferenceCopy = "x64/libwintab32.so";

bool IsDriverEnvBroken();
bool CheckWintabDlls();
bool IsWinInkServicePresent();
bool IsWinInkServiceRunning();
bool HasVirtualHidDevice();

// CheckWintabDlls over given folders: `bits` is GetSystemBits (64: the
// "lib32" copy must pass before "lib" is looked at).
bool CheckWintabCopies(const QString& reference, const QString& windowsDir, int bits);
// The Windows folder whose copies the installation of a program owned by
// `programOwner` keeps, for the user `self`: a program another user (the
// superuser) installed keeps them in the system's folder, which its elevated
// repair writes; the user's own install in the user's folder.
QString InstallationWindowsDir(uint32_t programOwner, uint32_t self);

}  // namespace penpanel
