#pragma once
// The simulated desktop, kept as files in the simulation folder:
//   foreground.json  {"path": "<exe of the foreground window's process>", "pid": <its process id>,
//                     "children": ["<exe>", {"path": "<exe>", "visible": false}, ...],
//                     "underCursor": {"pid": <process id>, "path": "<exe>"}}
//                    no file (or no object): no foreground window; no "underCursor":
//                    the foreground window is under the cursor. Activating the window
//                    under the cursor rewrites the file with that object as the
//                    foreground window. Read again only when its inode, size or
//                    time changed.
//   services.json    {"<service name>": true, ...}  (false: known, not running)
//   service_starts.jsonl  one {"start": "<service name>"} line appended per start request
//   clipboard.jsonl  one {"text": "..."} line appended per SetText
// The other files are read at every call, so a test or the demo changes them
// at will (write them whole: temp file + rename).

#include <filesystem>
#include <memory>

#include "platform/system/clipboard.h"
#include "platform/system/foreground_windows.h"
#include "platform/system/service_state.h"

namespace platform {

inline constexpr const char* kSimForegroundFile = "foreground.json";
inline constexpr const char* kSimServicesFile = "services.json";
inline constexpr const char* kSimServiceStartsFile = "service_starts.jsonl";
inline constexpr const char* kSimClipboardFile = "clipboard.jsonl";

std::unique_ptr<IForegroundWindows> CreateSimForegroundWindows(const std::filesystem::path& simDir);
std::unique_ptr<IClipboard> CreateSimClipboard(const std::filesystem::path& simDir);
std::unique_ptr<IServiceState> CreateSimServiceState(const std::filesystem::path& simDir);

}  // namespace platform
