#pragma once
// Every place outside its own program folder that a tool program reads or
// writes: the user's folders, the menu and autostart folders, the system
// library folders holding the Wintab library's installed copies, the registry
// store, the udev rules folder and the temporary folder. They all derive from
// one root: the real system, or a folder named by PENSUITE_SYSTEM_ROOT, under
// which the same tree is laid out (tests point it at a temporary folder, so no
// test touches the real system).

#include <filesystem>
#include <string>

namespace tools {

inline constexpr const char* kSystemRootVariable = "PENSUITE_SYSTEM_ROOT";

struct SystemPaths {
  // Empty for the real system.
  std::filesystem::path root;
  // True when the programs run as the superuser: system-wide folders, the
  // udev rule is installed.
  bool systemWide = false;

  std::filesystem::path home;
  std::filesystem::path localAppData;    // $XDG_DATA_HOME (~/.local/share)
  std::filesystem::path appData;         // $XDG_CONFIG_HOME (~/.config), the roaming folder
  std::filesystem::path documents;       // ~/Documents
  std::filesystem::path desktop;         // XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop (also the all-users desktop)
  std::filesystem::path commonPrograms;  // menu entries: ~/.local/share/applications or /usr/share/applications
  std::filesystem::path autostart;       // the Run list: ~/.config/autostart or /etc/xdg/autostart
  // The "Windows folder": its "lib" and "lib32" sub-folders stand for System32
  // and SysWOW64 (~/.local or /usr/local).
  std::filesystem::path windowsDir;
  std::filesystem::path temp;            // $TMPDIR or /tmp
  // The machine keys of the registry store and the driver-tool record: machineStateDir when systemWide, else
  // userStateDir.
  std::filesystem::path stateDir;
  // What a system install keeps for every user to read (/var/lib/pensuite).
  std::filesystem::path machineStateDir;
  // The user's own keys (~/.config/pensuite).
  std::filesystem::path userStateDir;
  std::filesystem::path udevRules;       // /etc/udev/rules.d
  // Default installation base: localAppData, or /opt when system-wide.
  std::filesystem::path installBase;
};

// The real system for this user (systemWide when running as the superuser),
// or the tree below `root` when it is not empty.
SystemPaths MakeSystemPaths(const std::filesystem::path& root, bool systemWide);
// MakeSystemPaths from PENSUITE_SYSTEM_ROOT and the process's rights.
SystemPaths SystemPathsFromEnvironment();

// The process's paths: chosen once in main() (default: from the environment at
// first use). Installing new paths also drops every cache derived from them.
const SystemPaths& Paths();
void InstallSystemPaths(SystemPaths paths);

}  // namespace tools
