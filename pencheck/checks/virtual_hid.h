#pragma once
// The suite's virtual HID access on Linux (platform/system/tablet_input.h):
// the udev rule that gives the user at the seat the maker's hidraw devices and
// uinput, installed in any udev rule folder, and uinput itself, which the
// driver's pen output goes through. Its repair installs the rule from the
// installed driver package again into /etc/udev/rules.d and has udev apply
// it; without the rights for that folder it starts this program's silent
// repair through the elevated start (pkexec). The command lines of the
// Windows driver tools it stands for are recorded as the installer records
// them.

#include <cstdint>
#include <string>

namespace pencheck {

inline constexpr const char* kDriverPackageDir = "driver/sha1/HID/amd64";
inline constexpr const char* kDriverMissing = "the file is not exist!";
inline constexpr uint32_t kDriverReinstallPauseMs = 1000;

// The rule installed in a udev rule folder (the first collection) and the
// uinput device opened for writing (the second); both needed.
bool IsVirtualHidPresent();
// The uinput device of the system root ("/dev/uinput" on the real system).
std::string UinputDevicePath();

// "InstallPath" of the uninstall entry "Penpanel", else of the suite key;
// empty when neither is set.
std::string GetSuiteInstallPath();
// GetSuiteInstallPath when that is an existing folder, else this program's folder.
std::string DriverInstallFolder();

// Removes the installed rule and records the removal commands.
void RemoveVirtualHidDriver();
// Removal, a pause, then the rule from the installed package into the udev
// rules folder (udev reloaded when this is the superuser) and the pen
// settings. Without the rights for that folder the elevated silent repair is
// started instead. False with `error` = kDriverMissing when the package has
// no rule, or the system's text when it cannot be written or started.
bool InstallVirtualHidDriver(std::string& error);

}  // namespace pencheck
