#pragma once
// The tool programs' system helpers: known folders, files and folders,
// resources, registry values, shortcuts, file versions, processes and
// services. Every location comes from the process's system paths
// (system_paths.h). Paths are UTF-8 host paths. Operations that can fail in a
// way the caller reports return a result text: exactly kSuccess, else the
// error; the others return booleans or empty texts. Nothing throws.

#include <json/value.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "InstallUpdateUninstall/common/reg_store.h"
#include "platform/core/trusted_folder.h"
#include "foundation/sys_helpers.h"

namespace foundation {
class ZBuffer;
}

namespace tools {

inline constexpr const char* kSuccess = "SUCCESS";

// Folders, without a trailing separator; empty when unknown.
std::string GetLocalAppDataDir();

// Shortcut files are desktop entries.
inline constexpr const char* kShortcutExt = ".desktop";
// The icon a program folder carries for its desktop entries, and the icon
// theme's name for it (the one `cmake --install` installs).
inline constexpr const char* kProgramIconFile = "penpanel.png";
inline constexpr const char* kProgramIconName = "penpanel";

class ZSys {
 public:
  static std::string GetLocalAppDataPath();
  static std::string GetAppDataPath();
  static std::string GetDocumentsPath();
  // kSuccess, or why the folder is unknown (`out` is then empty).
  static std::string GetDesktopPath(std::string& out);
  static bool GetCommonProgramsPath(std::string& out);
  // The folder whose "lib" and "lib32" sub-folders hold the system copies.
  static std::string GetWindowsDir();
  static std::string GetTempDir();

  // The "Run" list (an autostart entry named after the executable's file
  // name without ".exe"): flag 1 writes it, 0 removes it.
  static bool SetAutoRun(const std::string& exePath, int flag);

  // A desktop entry `linkDir`/`linkName` starting `target` (this program when
  // empty), with the icon of the target's folder (kProgramIconFile; the theme's
  // kProgramIconName without one). An empty name is the target's file title +
  // kShortcutExt.
  // Errors: "ERR:Param lpszLnkFileDir is Empty", or the write failure.
  static std::string CreateShortcut(const std::string& target, const std::string& linkDir,
                                    const std::string& linkName, const std::string& description,
                                    int showCmd, uint16_t hotKey);
  static std::string CreateDesktopShortcut(const std::string& target, const std::string& linkName);

  // The file's version text (normalised: ',' -> '.', ' ' -> '0'); empty when
  // it carries none. The suite's files carry theirs as the marker
  // kFileVersionMarker followed by the text and a zero byte.
  static std::string GetFileVersion(const std::string& path);
  // "Linux <kernel release>": matches none of GetOSName's prefixes.
  static std::string GetKernel32Version();
  static std::string GetOSName(const std::string& version);
  // 64 when the system (the kernel) is 64-bit, whatever this build's own
  // width; else 32.
  static int GetSystemBits();
  // True for a 32-bit process on a 64-bit kernel (the compatibility mode).
  static bool IsCompatibilityProcess();

  struct ProcessEntry {
    uint32_t pid = 0;
    std::string exeName;
  };
  static std::vector<ProcessEntry> ListProcesses();
  // Ends every process of this user whose executable name equals `name`
  // ignoring case, except the caller. Not waited for.
  static void KillProcessByName(const std::string& name);
  // True when the service runs (started when stopped; polled for up to
  // kServiceStartWaitMs).
  static bool EnsureServiceRunning(const std::string& name);
};

using foundation::kFileVersionMarker;
// ZSys::GetFileVersion of a file's bytes already in memory.
std::string GetFileVersionOfBytes(std::string_view bytes);
inline constexpr uint32_t kServiceStartWaitMs = 3000;

// Empty when the path does not exist, else the path (there is no short form).
std::string GetShortPath(const std::string& path);

// Files and folders. Deletions and made folders never go through a folder
// another user controls, nor through a link (platform/core/trusted_folder.h).
// The folder holding `path` (absolute), trusted, and the name in it.
struct TrustedEntry {
  platform::TrustedFolder folder;
  std::string name;
};
platform::Result<TrustedEntry> OpenTrustedEntry(const std::string& path);
std::string CopyFileToFolder(const std::string& source, const std::string& folder, bool failIfExists);
std::string DeleteOneFile(const std::string& path);
// True when the folder exists afterwards (every missing level made).
bool CreateFolderTree(const std::string& folder);
// Removes the folder's files and sub-folders (links are removed, never
// followed) and then the folder; a file that cannot go is skipped. True when
// the folder itself was removed.
bool DeleteFolderWithProgress(const std::string& folder);

// Resources: entries "<type>/<id>" of the zip archive appended to an
// executable (`module`; empty = this program). 1 when read, else 0 (`out`
// unchanged). The buffer keeps zero bytes behind the resource's bytes.
int LoadResourceToBuffer(const std::string& module, const std::string& type, int id,
                         foundation::ZBuffer& out);

// Registry values (the store of the process's system paths).
bool SetRegDword(RegRoot root, const std::string& key, const std::string& name, uint32_t value);
bool SetRegString(const std::string& keyUnderLocalMachine, const std::string& name, const std::string& text);
bool GetRegString(const std::string& keyUnderLocalMachine, const std::string& name, std::string& out);
bool DeleteRegValue(const std::string& keyUnderCurrentUser, const std::string& name);
// 0 when the key was there (and is gone), else 2 (not found).
long DeleteRegKeyTree(RegRoot root, const std::string& key);

// The Json= block of `value` written styled (foundation/cmdline_json.h).
std::string JsonToCmdLine(const Json::Value& value);
std::string FormatInt64(int64_t value);

}  // namespace tools
