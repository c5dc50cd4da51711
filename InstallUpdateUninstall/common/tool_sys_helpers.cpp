/*
 * Gives the install tools their system services on Linux under Windows-style calls: folder
 * lookups, shortcuts, autostart entries, version texts, processes, file operations and registry
 * values. The folder getters read the shared Paths() at each call, so newly installed paths take
 * effect at once. File and folder deletion runs through OpenTrustedEntry, which opens the parent
 * folder first and then acts on a single name inside it. The registry functions fill or read a
 * RegValue and leave storage to RegStore(). Copying, deleting a file and creating shortcuts answer
 * with kSuccess or a message, so compare with kSuccess.
 */
#include "InstallUpdateUninstall/common/tool_sys_helpers.h"

#include <sys/utsname.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <utility>

#include "InstallUpdateUninstall/common/system_paths.h"
#include "InstallUpdateUninstall/common/tool_zip.h"
#include "platform/core/atomic_file.h"
#include "foundation/buffer.h"
#include "foundation/cmdline_json.h"
#include "foundation/sys_helpers.h"
#include "foundation/text_convert.h"
#include "platform/core/clock.h"
#include "platform/core/environment.h"
#include "platform/core/file_io.h"
#include "platform/core/json_util.h"
#include "platform/core/trusted_folder.h"
#include "platform/system/autostart.h"
#include "platform/system/desktop_seams.h"
#include "platform/system/process.h"
#include "platform/system/process_list.h"

namespace tools {
namespace fs = std::filesystem;

namespace {

constexpr uint32_t kServicePollMs = 50;

// Trailing slashes go so that callers can append "/name" without doubling one: "/home/me/Desk/"
// becomes "/home/me/Desk". A lone "/" is kept, since stripping it would turn the root into an
// empty path, which GetDesktopPath reports as unknown.
std::string PathText(const fs::path& p) {
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string StripExe(std::string name) {
  if (name.size() > 4 && foundation::ToLowerAscii(name.substr(name.size() - 4)) == ".exe") name.resize(name.size() - 4);
  return name;
}

// uname reports the kernel's machine even to a 32-bit process ("x86_64",
// "aarch64", "ppc64le", "s390x" ...).
bool Is64BitKernel() {
  struct utsname name {};
  if (uname(&name) != 0) return sizeof(void*) == 8;
  const std::string machine = name.machine;
  // "64" is searched anywhere in the text because its place varies. s390x is a 64-bit machine
  // without it, while "i686" and "armv7l" match neither test.
  return machine.find("64") != std::string::npos || machine == "s390x";
}

}  // namespace

std::string GetLocalAppDataDir() { return PathText(Paths().localAppData); }
std::string ZSys::GetLocalAppDataPath() { return GetLocalAppDataDir(); }
std::string ZSys::GetAppDataPath() { return PathText(Paths().appData); }
std::string ZSys::GetDocumentsPath() { return PathText(Paths().documents); }

std::string ZSys::GetDesktopPath(std::string& out) {
  out = PathText(Paths().desktop);
  return out.empty() ? "desktop folder unknown" : kSuccess;
}

bool ZSys::GetCommonProgramsPath(std::string& out) {
  out = PathText(Paths().commonPrograms);
  return !out.empty();
}

std::string ZSys::GetWindowsDir() { return PathText(Paths().windowsDir); }
std::string ZSys::GetTempDir() { return PathText(Paths().temp); }

// Flag 1 writes the entry, any other value removes it. The entry is named after the program's file
// without .exe, so both calls need a path with the same file name.
bool ZSys::SetAutoRun(const std::string& exePath, int flag) {
  std::string name = StripExe(foundation::GetFileNameOfPath(exePath));
  if (name.empty()) return false;
  fs::path folder = Paths().autostart;
  auto autostart = platform::CreateXdgAutoStart(folder);
  if (flag == 1) {
    CreateFolderTree(folder.string());
    return autostart->SetEntry(name, exePath).ok();
  }
  return autostart->RemoveEntry(name).ok();
}

// Builds the whole text in memory before it opens linkDir. An empty target stands for the running
// program, an empty linkName for the target's own name.
std::string ZSys::CreateShortcut(const std::string& target, const std::string& linkDir,
                                 const std::string& linkName, const std::string& description,
                                 int showCmd, uint16_t hotKey) {
  (void)showCmd;  // desktop entries have neither a show state nor a hot key
  (void)hotKey;
  if (linkDir.empty()) return "ERR:Param lpszLnkFileDir is Empty";
  std::string exe = target.empty() ? platform::ExecutablePath().string() : target;
  std::string name = linkName;
  if (name.empty()) {
    std::string title = StripExe(foundation::GetFileNameOfPath(exe));
    if (title.empty()) return {};
    name = title + kShortcutExt;
  }
  std::string shown = fs::path(name).stem().string();
  // Exec is read as a command line by the desktop, so the path goes through DesktopExecValue; a
  // bare "/opt/x/a b" would be split at the blank.
  std::string entry = "[Desktop Entry]\nType=Application\nName=" + shown + "\nExec=" +
                      platform::DesktopExecValue(exe) + "\n";
  if (!description.empty()) entry += "Comment=" + description + "\n";
  std::error_code ec;
  const fs::path icon = fs::path(exe).parent_path() / kProgramIconFile;
  entry += "Icon=" + (fs::is_regular_file(icon, ec) ? icon.string() : std::string(kProgramIconName)) + "\n";
  entry += "Terminal=false\n";
  // Never into a folder another user controls (the superuser writing into a
  // user's desktop): the entry would land wherever that user points it.
  const platform::Result<platform::TrustedFolder> folder = platform::TrustedFolder::Open(linkDir);
  if (!folder) return "ERR: CreateFileShortcut-Save(" + linkDir + ") refused: " + folder.error().Text();
  fs::path link = folder->Path() / name;
  // Every user of the desktop reads a menu entry; a desktop trusts only an executable one.
  constexpr mode_t kEntryMode = 0755;
  auto file = platform::AtomicFile::Create(link, kEntryMode);
  // The order matters: file is dereferenced only after Create succeeded, and Commit runs only
  // after a successful write.
  if (!file || !(*file)->Write(entry) || !(*file)->Commit()) {
    return "ERR: CreateFileShortcut-Save(" + link.string() + ") fail.";
  }
  return kSuccess;
}

std::string ZSys::CreateDesktopShortcut(const std::string& target, const std::string& linkName) {
  std::string desktop;
  std::string result = GetDesktopPath(desktop);
  if (result != kSuccess) return result;
  CreateFolderTree(desktop);
  return CreateShortcut(target, desktop, linkName, {}, foundation::kShowNormal, 0);
}

std::string ZSys::GetFileVersion(const std::string& path) { return foundation::GetMarkedFileVersion(path); }

std::string GetFileVersionOfBytes(std::string_view text) { return foundation::GetMarkedFileVersionOfBytes(text); }

std::string ZSys::GetKernel32Version() {
  // A file of /proc reports no size: read it as a stream.
  std::ifstream in("/proc/sys/kernel/osrelease");
  std::string release;
  std::getline(in, release);
  // The "Linux " in front keeps GetOSName from taking a kernel release for a Windows version:
  // "6.1.0-13-amd64" on its own would match "6.1" and become Win7.
  return "Linux " + std::string(foundation::TrimBlanks(release));
}

std::string ZSys::GetOSName(const std::string& version) {
  // No prefix in the table begins with another, so the order of rows does not matter. The size is
  // fixed: removing a row without lowering 11 would leave a pair of null pointers for the search
  // below to read.
  static constexpr std::array<std::pair<const char*, const char*>, 11> kNames = {{
      {"4.0", "Win95"}, {"4.1", "Win98"}, {"4.9", "WinMe"}, {"3.51", "WinNt3.5"},
      {"5.0", "Win2000"}, {"5.1", "WinXP"}, {"5.2", "Win2003"}, {"6.0", "Vista"},
      {"6.1", "Win7"}, {"6.2", "Win8"}, {"10.0", "Win10"},
  }};
  std::string trimmed(foundation::TrimBlanks(version));
  for (const auto& [prefix, name] : kNames) {
    if (trimmed.rfind(prefix, 0) == 0) return name;
  }
  return trimmed;
}

int ZSys::GetSystemBits() {
  static const int bits = Is64BitKernel() ? 64 : 32;
  return bits;
}

bool ZSys::IsCompatibilityProcess() { return sizeof(void*) == 4 && GetSystemBits() == 64; }

std::vector<ZSys::ProcessEntry> ZSys::ListProcesses() {
  std::vector<ProcessEntry> out;
  for (const auto& p : platform::ListProcesses()) out.push_back({p.pid, p.exeName});
  return out;
}

void ZSys::KillProcessByName(const std::string& name) {
  std::string want = foundation::ToLowerAscii(foundation::TrimBlanks(name));
  if (want.empty()) return;
  uint32_t self = platform::CurrentPid();
  // Only processes of the caller's own user are ended, even when the caller has the right to end
  // others. An owner that cannot be read counts as someone else.
  uint32_t me = platform::CurrentUid();
  for (const auto& p : platform::ListProcesses()) {
    if (p.pid == self || foundation::ToLowerAscii(p.exeName) != want) continue;
    const platform::Result<uint32_t> uid = platform::GetProcessUid(p.pid);
    if (!uid || *uid != me) continue;
    (void)platform::KillProcess(p.pid);  // one that is already gone is fine
  }
}

bool ZSys::EnsureServiceRunning(const std::string& name) {
  platform::IServiceState& services = *platform::Desktop().services;
  if (services.IsRunning(name)) return true;
  if (!services.Exists(name) || !services.Start(name)) return false;
  platform::IClock& clock = platform::Clock();
  uint64_t start = clock.TickMs();
  // The state is asked before each sleep, so a service that is up at once costs no pause. The wait
  // may overrun the limit by about one 50 ms sleep.
  while (clock.TickMs() - start <= kServiceStartWaitMs) {
    if (services.IsRunning(name)) return true;
    clock.SleepMs(kServicePollMs);
  }
  return false;
}

// No short form is made: an existing path is returned as it is, a missing one as an empty text.
// The status of the link itself is taken, so a dangling link counts as existing.
std::string GetShortPath(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec)) ? path : std::string();
}

std::string CopyFileToFolder(const std::string& source, const std::string& folder, bool failIfExists) {
  if (!CreateFolderTree(folder)) return "cannot create folder " + folder;
  fs::path target = fs::path(folder) / fs::path(source).filename();
  std::error_code ec;
  if (failIfExists && fs::exists(fs::symlink_status(target, ec))) return "file exists: " + target.string();
  if (!fs::is_regular_file(source, ec)) return "no such file: " + source;
  // A new file renamed into place: a process that has the old one mapped
  // keeps its pages, and nothing planted beside the target is written through.
  const platform::Result<void> copied = platform::CopyFileAtomically(source, target);
  return copied ? kSuccess : copied.error().Text();
}

// Splits a path into an opened parent folder and one name inside it, so that callers act on the
// name relative to that folder. A relative path or the root itself is refused.
platform::Result<TrustedEntry> OpenTrustedEntry(const std::string& path) {
  fs::path p = fs::path(path).lexically_normal();
  // Normalising keeps a trailing slash, which leaves no file name: "/opt/Penpanel/" is cut to
  // "/opt/Penpanel" and so gives folder /opt and name Penpanel.
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  if (!p.is_absolute() || !p.has_filename()) return platform::Refusal("'" + path + "' names no entry of a folder");
  platform::Result<platform::TrustedFolder> folder = platform::TrustedFolder::Open(p.parent_path());
  if (!folder) return folder.error();
  return TrustedEntry{*folder, p.filename().string()};
}

std::string DeleteOneFile(const std::string& path) {
  platform::Result<TrustedEntry> entry = OpenTrustedEntry(path);
  if (!entry) return entry.error().Text();
  if (entry->folder.KindOf(entry->name) == platform::TrustedFolder::Kind::kFolder) return "is a folder: " + path;
  const platform::Result<void> removed = entry->folder.Remove(entry->name);
  return removed ? kSuccess : removed.error().Text();
}

bool CreateFolderTree(const std::string& folder) {
  return !folder.empty() && platform::TrustedFolder::Make(folder).ok();
}

// False does not mean that nothing was deleted: when one entry cannot go, the others may already
// be gone.
bool DeleteFolderWithProgress(const std::string& folder) {
  if (folder.empty()) return false;
  platform::Result<TrustedEntry> entry = OpenTrustedEntry(folder);
  return entry && entry->folder.RemoveTree(entry->name);
}

// The module file itself is read as an archive, and its entry is named by type and number: "JSON"
// and 178 give "JSON/178".
int LoadResourceToBuffer(const std::string& module, const std::string& type, int id,
                         foundation::ZBuffer& out) {
  std::string file = module.empty() ? platform::ExecutablePath().string() : module;
  return ReadZipEntryFromFile(file, type + "/" + std::to_string(id), out) ? 1 : 0;
}

bool SetRegDword(RegRoot root, const std::string& key, const std::string& name, uint32_t value) {
  RegValue v;
  v.type = RegValue::Type::kDword;
  v.number = value;
  v.byteCount = 4;
  return RegStore().SetValue(root, key, name, v);
}

bool SetRegString(const std::string& key, const std::string& name, const std::string& text) {
  RegValue v;
  v.text = text;
  // Size as UTF-16 without a terminating zero, not the UTF-8 length: "关闭" counts 4 bytes although
  // its UTF-8 form has 6.
  v.byteCount = static_cast<uint32_t>(foundation::Utf8ToWide(text).size() * 2);
  return RegStore().SetValue(RegRoot::kLocalMachine, key, name, v);
}

bool GetRegString(const std::string& key, const std::string& name, std::string& out) {
  auto value = RegStore().GetValue(RegRoot::kLocalMachine, key, name);
  // out keeps its old content on failure, whether the value is missing or is a number.
  if (!value || value->type != RegValue::Type::kString) return false;
  out = value->text;
  return true;
}

// Works on the current user's hive, while SetRegString writes the machine's, so it does not undo
// that function.
bool DeleteRegValue(const std::string& key, const std::string& name) {
  return RegStore().DeleteValue(RegRoot::kCurrentUser, key, name);
}

// Turns the store's yes or no into a status, 0 for deleted and 2 for not.
long DeleteRegKeyTree(RegRoot root, const std::string& key) {
  return RegStore().DeleteTree(root, key) ? 0 : 2;
}

std::string JsonToCmdLine(const Json::Value& value) {
  return foundation::WrapCmdLineJson(platform::json::ToStyled(value));
}

std::string FormatInt64(int64_t value) { return std::to_string(value); }

}  // namespace tools
