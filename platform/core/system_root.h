#pragma once
// Where the suite finds the system's own files and devices: on the real
// system, or below the folder named by $PENSUITE_SYSTEM_ROOT, under which
// tests lay out the same tree (device nodes, udev rule folders, the user's
// home as root/home).

#include <filesystem>

namespace platform {

inline constexpr const char* kSystemRootVariable = "PENSUITE_SYSTEM_ROOT";

// $PENSUITE_SYSTEM_ROOT when it names an absolute path, else empty (the real
// system). Read at each call.
std::filesystem::path SystemRoot();
// `absolute` ("/dev/uinput") on the real system, or the same path below `root`.
std::filesystem::path BelowRoot(const std::filesystem::path& root, const std::filesystem::path& absolute);

// The folder standing for the Windows folder: its "lib" and "lib32" hold the
// Wintab library's system copies. /usr/local for the superuser, else the
// user's ~/.local (`home`); below a system root, root/usr/local or
// root/home/.local.
std::filesystem::path WindowsDir(const std::filesystem::path& root, bool systemWide,
                                 const std::filesystem::path& home);

}  // namespace platform
