#pragma once
// An autostart list: programs the desktop starts at every log-in, one named
// entry per program (an XDG autostart .desktop file).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace platform {

struct Environment;

class IAutoStart {
 public:
  virtual ~IAutoStart() = default;
  // An error when the list cannot be written (no rights), the name is no
  // entry name, or the write failed.
  virtual Result<void> SetEntry(const std::string& name, const std::string& exePath) = 0;
  virtual Result<void> RemoveEntry(const std::string& name) = 0;
  // The entry's program; empty for no entry (or a hidden one), an error when
  // the list cannot be read.
  virtual Result<std::string> ReadEntry(const std::string& name) = 0;
};

// The entries as "<name>.desktop" files of `folder`, the name lower-cased
// (entry names ignore case). Writing needs the folder to be writable by this
// process; with `createFolder` a missing folder is made at the first write,
// without it writing needs the folder to exist.
std::unique_ptr<IAutoStart> CreateXdgAutoStart(std::filesystem::path folder, bool createFolder = false);

// The user's list in `userDir` (made at the first write) over the system-wide
// entries of `systemDirs` (the first folder holding an entry decides). A user
// entry wins over a system entry of the same name. Turning off an entry the
// system starts writes a user entry with Hidden=true (no rights needed);
// turning it on again removes that user entry, or writes the user's own entry
// when the system's starts another program. A hidden entry reads as none.
std::unique_ptr<IAutoStart> CreateLayeredAutoStart(std::filesystem::path userDir,
                                                   std::vector<std::filesystem::path> systemDirs);

// The user's list over the system's (CreateLayeredAutoStart of
// UserAutoStartDir and SystemAutoStartDirs), or in the simulation the folder
// "autostart" of the simulation folder (absent: no rights).
std::unique_ptr<IAutoStart> CreateAutoStart(const Environment& env);
// The folder of the user's list: $XDG_CONFIG_HOME/autostart (default
// ~/.config/autostart).
std::filesystem::path UserAutoStartDir();
// The folders of system-wide entries: "autostart" below each folder of
// $XDG_CONFIG_DIRS (default /etc/xdg), below $PENSUITE_SYSTEM_ROOT when set.
std::vector<std::filesystem::path> SystemAutoStartDirs();

// The Exec value of a desktop entry for one program without arguments, and
// back; nullopt when the value is not such a program.
std::string DesktopExecValue(const std::string& exePath);
std::optional<std::string> ParseDesktopExecValue(const std::string& value);

}  // namespace platform
