#pragma once
// The foreground application, the "shell.js" list, service state and the
// clipboard, over the process's desktop seams (platform/system/desktop_seams.h).

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

namespace platform {
class IForegroundWindows;
}

namespace foundation {

inline constexpr const char* kShellListFile = "shell.js";

// The names of "shell.js": a JSON array (UTF-8) of executable file titles
// whose own window counts as the foreground application. Read once, at the
// first question: a missing or empty file is remembered too, because the
// question comes with every pen sample (the list changes with a restart).
class ZShellList {
 public:
  explicit ZShellList(std::filesystem::path file);
  // Whether the lower-cased file title of `processPath` is listed.
  bool IsListed(std::string_view processPath);

 private:
  void Load();

  std::filesystem::path m_File;
  std::once_flag m_Loaded;  // guards m_Names: filled once, read-only afterwards
  std::unordered_set<std::string> m_Names;
};

// The executable path of the foreground application: the foreground window's
// process, unless that is not listed in `shell` and one of the window's
// visible children belongs to a process with a path (the last such child
// wins: a frame hosting another program's window reports that program).
// Empty without a foreground window.
std::string GetForegroundAppPath(platform::IForegroundWindows& windows, ZShellList& shell);

// The same over the process's desktop and the "shell.js" of the program folder.
std::string GetForegroundAppPath();
bool IsShellListedProcess(std::string_view path);

bool IsServiceRunning(const std::string& name);
// False when the desktop's clipboard cannot take the text.
bool SetClipboardText(const std::string& text);

}  // namespace foundation
