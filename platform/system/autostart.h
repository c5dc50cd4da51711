#pragma once
// The machine-wide autostart list: programs the desktop starts at every
// log-in, one named entry per program (an XDG autostart .desktop file). Only
// a process with the rights to change the system's list may write it.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {

struct Environment;

class IAutoStart {
 public:
  virtual ~IAutoStart() = default;
  // False when the list cannot be written (no rights) or the write failed.
  virtual bool SetEntry(const std::string& name, const std::string& exePath) = 0;
  virtual bool RemoveEntry(const std::string& name) = 0;
  // False when the list cannot be read; `exePath` is empty for no entry.
  virtual bool ReadEntry(const std::string& name, std::string& exePath) = 0;
};

// The entries as "<name>.desktop" files of `folder`, the name lower-cased
// (entry names ignore case). Writing needs the folder
// to exist and be writable by this process; it is never created here.
std::unique_ptr<IAutoStart> CreateXdgAutoStart(std::filesystem::path folder);

// The system's list (/etc/xdg/autostart), or in the simulation the folder
// "autostart" of the simulation folder (absent: no rights).
std::unique_ptr<IAutoStart> CreateAutoStart(const Environment& env);

// The Exec value of a desktop entry for one program without arguments, and
// back; nullopt when the value is not such a program.
std::string DesktopExecValue(const std::string& exePath);
std::optional<std::string> ParseDesktopExecValue(const std::string& value);

}  // namespace platform
