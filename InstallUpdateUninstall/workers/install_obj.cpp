/*
 * Carries out an installation on a worker thread. Start queues a single command, and HandlePack
 * closes the running suite, clears older traces, waits for a previous uninstaller, unpacks the
 * payload and registers the program. m_Lock guards the target folder, outcome, payload size and
 * busy flag, which both threads use. The free functions share the pid of the previous uninstaller
 * under a lock of its own, so RunPreviousUninstaller has to be called before the worker reaches
 * its wait. Problems while unpacking or registering go into the outcome, to be read once the work
 * is done.
 */
#include "InstallUpdateUninstall/workers/install_obj.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

#include "InstallUpdateUninstall/common/folder_guard.h"
#include "InstallUpdateUninstall/common/reg_store.h"
#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "InstallUpdateUninstall/common/system_paths.h"
#include "InstallUpdateUninstall/penkill/penkill.h"
#include "InstallUpdateUninstall/workers/close_apps.h"
#include "InstallUpdateUninstall/workers/uninstall_obj.h"
#include "foundation/buffer.h"
#include "foundation/log_file.h"
#include "foundation/path_helpers.h"
#include "foundation/process_helpers.h"
#include "platform/core/clock.h"
#include "platform/core/file_io.h"
#include "platform/core/json_util.h"
#include "platform/core/trusted_folder.h"
#include "platform/system/process.h"
#include "platform/system/process_list.h"

namespace setup {
namespace fs = std::filesystem;
using tools::ZSys;

namespace {

constexpr const char* kLegacyPrograms[] = {"Norvi Tablet", "Penpanel", "Norvi", "PenhostCore"};
constexpr const char* kLegacyRunValues[] = {"Penhost", "UIDriver"};
constexpr const char* kLegacyDesktopLink = "Penpanel.lnk";
constexpr const char* kCurrentUserRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kPreviousProjectKey = "Penpanel";
constexpr const char* kDateFormat = "%Y-%m-%d %H:%M:%S";
constexpr auto kPreviousUninstallPoll = std::chrono::milliseconds(100);

std::mutex g_PreviousLock;
// 0 means that none was started, and then nothing is waited for.
int g_PreviousUninstaller = 0;  // its pid; guarded by g_PreviousLock

using foundation::Log;

std::string LocalDateTime() {
  std::time_t now = std::chrono::system_clock::to_time_t(platform::Clock().Now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof(text), kDateFormat, &local);
  return text;
}

// The byte count is that of two-byte characters, as the Windows registry stores text: "1.0" has 3
// characters and gives 6.
tools::RegValue Text(const std::string& text) {
  tools::RegValue v;
  v.text = text;
  v.byteCount = static_cast<uint32_t>(text.size() * 2);
  return v;
}

tools::RegValue Dword(uint32_t number) {
  tools::RegValue v;
  v.type = tools::RegValue::Type::kDword;
  v.number = number;
  v.byteCount = 4;
  return v;
}

// A private folder in the temporary folder: nobody else can put a program there.
std::string MakePrivateTempDir() {
  fs::path base = ZSys::GetTempDir();
  std::error_code ec;
  fs::create_directories(base, ec);
  for (int i = 0; i < 100; ++i) {
    fs::path dir = base / ("pensetup-" + std::to_string(platform::CurrentPid()) + "-" + std::to_string(i));
    // Creating also yields false for a folder that already exists, so one prepared by somebody
    // else is not taken over and the next number is tried. After 100 failures the result is empty.
    if (fs::create_directory(dir, ec)) {
      fs::permissions(dir, fs::perms::owner_all, ec);
      return dir.string();
    }
  }
  return {};
}

}  // namespace

ZInstallObj::ZInstallObj(std::string module) : m_Module(std::move(module)) { m_Worker.SetHandler(this); }

ZInstallObj::~ZInstallObj() {
  // The flag is set before the stop: a worker waiting for the previous uninstaller looks at it and
  // gives up, where otherwise the stop would have to sit out that removal.
  m_Stopping = true;
  m_Worker.Stop();
}

bool ZInstallObj::Start(const std::string& base, IInstallWindow* window) {
  std::string problem = tools::CheckSuiteNames();
  if (!problem.empty()) {
    Log("installation refused: " + problem);
    return false;
  }
  foundation::ZCmdPack pack(kCmdInstall);
  {
    std::lock_guard lock(m_Lock);
    // A target folder that is already set marks the object as used, so each object accepts one
    // installation and a second call gets false.
    if (!m_TargetDir.empty()) return false;
    m_TargetDir = base + "/" + tools::GetProjectName();
    // Set before the command is posted, so a WaitIdle right after Start cannot slip through before
    // the worker has begun.
    m_Busy = true;
    pack.strText = m_TargetDir;
  }
  // The window travels through the queue as a plain number. Nothing here keeps it alive, so it
  // must exist until the done message has been posted.
  pack.nParam = reinterpret_cast<intptr_t>(window);
  m_Worker.Start();
  if (!m_Worker.PostCmd(pack)) {
    std::lock_guard lock(m_Lock);
    // No command will run now, and without this reset WaitIdle would block for good.
    m_Busy = false;
    return false;
  }
  return true;
}

std::string ZInstallObj::GetTargetDir() const {
  std::lock_guard lock(m_Lock);
  return m_TargetDir;
}

InstallOutcome ZInstallObj::Outcome() const {
  std::lock_guard lock(m_Lock);
  return m_Outcome;
}

// Returns at once when nothing was started. Idle says nothing about success, which Outcome tells.
void ZInstallObj::WaitIdle() {
  std::unique_lock lock(m_Lock);
  m_Idle.wait(lock, [this] { return !m_Busy; });
}

void ZInstallObj::HandlePack(const foundation::ZCmdPack& pack) {
  if (pack.nCmd != kCmdInstall) return;
  auto* window = reinterpret_cast<IInstallWindow*>(static_cast<intptr_t>(pack.nParam));
  // The programs go first, so that the files to be replaced are no longer in use.
  CloseRunningApps();
  if (!tools::IsKeyboardMode()) {
    RunPenkill(window);
    RemoveLegacyEntries();
    RemoveOldVersion();
  }
  // The old uninstaller must be finished before unpacking, as it could otherwise delete files that
  // have just been written. Giving up still clears the busy flag to release waiters, but posts no
  // done message and registers nothing.
  if (!WaitForPreviousUninstaller(&m_Stopping)) {
    Log("installation given up: the installer closed while the previous version's removal ran");
    std::lock_guard lock(m_Lock);
    m_Busy = false;
    m_Idle.notify_all();
    return;
  }
  foundation::ZBuffer payload;
  tools::UnpackResult unpack;
  if (tools::LoadResourceToBuffer(m_Module, tools::kPayloadResourceType, tools::kPayloadResourceId, payload) == 1) {
    unpack = tools::UnpackZipBytes(payload.Data(), payload.Size(), pack.strText, window);
  } else {
    unpack.error = "the program carries no payload";
  }
  // A failed unpacking does not end the work: the problem is kept in the outcome, and the entry is
  // registered all the same.
  if (!unpack.ok) Log("unpacking stopped: " + unpack.error);
  uint64_t compressed = 0, uncompressed = 0;
  tools::SumZipEntrySizes(payload.Data(), payload.Size(), compressed, uncompressed);
  {
    std::lock_guard lock(m_Lock);
    m_Outcome.unpack = unpack;
    if (!unpack.ok) m_Outcome.problems.push_back(unpack.error);
    // Kept for RegisterUninstallEntry, which turns it into the estimated size, so it has to be
    // stored before that call.
    m_PayloadSize = uncompressed;
  }
  payload.Clear();
  RegisterUninstallEntry();
  if (window != nullptr) window->PostMsg(kMsgInstallDone, 0, 0);
  // Busy ends after the last use of the window and of the members, so whoever returns from
  // WaitIdle finds the outcome complete.
  std::lock_guard lock(m_Lock);
  m_Busy = false;
  m_Idle.notify_all();
}

// Asks first and kills afterwards: the marked window gets up to kCloseWaitMs to close by itself
// before the programs are ended by name.
void ZInstallObj::CloseRunningApps() {
  workers::CloseMarkedWindow(kCloseWaitMs);
  workers::EndProgramsByName({tools::GetMainExeName(), kHelperPenhost, kHelperPenfetch}, SuiteFolders(),
                             kCloseWaitMs);
}

// The new target and, if one is registered, the previous folder, as the running suite may come
// from either. Programs of the same name elsewhere are left alone.
std::vector<std::string> ZInstallObj::SuiteFolders() const {
  std::vector<std::string> folders{GetTargetDir()};
  std::string previous;
  if (ReadPreviousInstallPath(previous)) folders.push_back(previous);
  return folders;
}

void ZInstallObj::RunPenkill(IInstallWindow* window) {
  // The programs Penkill would end may hold the user's unsaved work: ask first.
  std::vector<std::string> names;
  for (const auto& holder : penkill::ListWintabHolders()) {
    // Several processes of one program give a single name in the question.
    if (std::find(names.begin(), names.end(), holder.exeName) == names.end()) names.push_back(holder.exeName);
  }
  // A missing window counts as a refusal. With no holders at all there is nothing to ask, and
  // Penkill runs straight away.
  if (!names.empty() && (window == nullptr || !window->ConfirmEndPrograms(names))) {
    Log("programs holding the Wintab library left running");
    return;
  }
  foundation::ZBuffer resource;
  if (tools::LoadResourceToBuffer(m_Module, kPenkillResourceType, kPenkillResourceId, resource) != 1) return;
  tools::ZipArchive archive;
  foundation::ZBuffer program;
  // The resource is an archive with one program for each system width, and just the fitting one is
  // read.
  const char* entry = ZSys::GetSystemBits() == 64 ? kPenkillEntry64 : kPenkillEntry32;
  if (!archive.OpenMemory(resource.Data(), resource.Size()) || !archive.ReadEntry(entry, program)) return;
  std::string dir = MakePrivateTempDir();
  if (dir.empty() || !tools::WriteZipEntryToFile(dir, kPenkillFileName, program.Data(), program.Size(), true)) {
    Log("Penkill cannot be written to the temporary folder");
    return;
  }
  fs::path exe = fs::path(dir) / kPenkillFileName;
  const platform::Result<int> started = platform::SpawnDetached(exe, {}, dir);
  // The wait is limited, so a hanging Penkill delays the installation but cannot block it.
  if (started) platform::WaitStartedChild(started.value(), kPenkillWaitMs);
  // The folder may not be removable at once, so it is tried up to kPenkillDeleteTries times with a
  // pause after each failure. After the last one it stays behind and the installation goes on.
  for (int i = 0; i < kPenkillDeleteTries; ++i) {
    if (tools::DeleteFolderWithProgress(dir)) break;
    platform::Clock().SleepMs(kCloseWaitMs);
  }
}

void ZInstallObj::RemoveLegacyEntries() {
  // Ended without waiting, since the wait is 0 ms; the folder check applies to these names too.
  workers::EndProgramsByName({std::begin(kLegacyPrograms), std::end(kLegacyPrograms)}, SuiteFolders(), 0);
  for (const char* value : kLegacyRunValues) tools::DeleteRegValue(kCurrentUserRunKey, value);
  std::string desktop;
  if (ZSys::GetDesktopPath(desktop) == tools::kSuccess) tools::DeleteOneFile(desktop + "/" + kLegacyDesktopLink);
}

void ZInstallObj::RemoveOldVersion() {
  std::string old;
  // The path is read before RemoveDrivers runs, because that call deletes the suite key it comes
  // from.
  if (tools::GetRegString(kSuiteKey, kInstallPathValue, old) && !old.empty()) RemoveDrivers(old);
}

void ZInstallObj::RegisterUninstallEntry() {
  std::string p = GetTargetDir();
  std::string project = tools::GetProjectName();
  std::string exe = p + "/" + tools::GetMainExeName();
  std::string uninstaller = p + "/" + kUninstallExe;
  uint64_t uncompressed = 0;
  {
    // Copied under the lock, so that the slow registry and shortcut work below runs without
    // holding it.
    std::lock_guard lock(m_Lock);
    uncompressed = m_PayloadSize;
  }
  std::string key = std::string(kUninstallKey) + "\\" + project;
  tools::ZRegStore store = tools::RegStore();
  // The uninstall list reads the size as a number of KiB.
  constexpr uint64_t kKiB = 1024;
  // The size is rounded up to whole KiB: 1024 bytes give 1, and 1025 give (1025 + 1023) / 1024 =
  // 2. The cap keeps a huge sum from wrapping around in the 32-bit number.
  const std::pair<const char*, tools::RegValue> values[] = {
      {"DisplayName", Text(tools::GetDisplayName())},
      {"Publisher", Text(tools::GetPublisher())},
      {"InstallDate", Text(LocalDateTime())},
      {"DisplayVersion", Text(tools::GetRegDisplayVersion())},
      {"InstallPath", Text(p)},
      {"DisplayIcon", Text(exe)},
      {"UninstallString", Text(uninstaller)},
      {"EstimatedSize", Dword(static_cast<uint32_t>(std::min<uint64_t>((uncompressed + kKiB - 1) / kKiB, UINT32_MAX)))},
  };
  bool written = store.CreateKey(tools::RegRoot::kLocalMachine, key);
  for (const auto& [name, value] : values) {
    // The first failure skips the remaining values, so the flag is true only for a complete entry.
    // Shortcuts and autostart below do not depend on it.
    written = written && store.SetValue(tools::RegRoot::kLocalMachine, key, name, value);
  }
  {
    std::lock_guard lock(m_Lock);
    m_Outcome.entryWritten = written;
    if (!written) m_Outcome.problems.push_back("the uninstall entry could not be written");
  }
  std::string display = tools::GetDisplayName();
  if (m_DesktopShortcut) {
    std::string result = ZSys::CreateDesktopShortcut(exe, display + tools::kShortcutExt);
    if (result != tools::kSuccess) Log(result);
  }
  std::string programs;
  if (ZSys::GetCommonProgramsPath(programs)) {
    std::string menu = programs + "/" + display;
    tools::CreateFolderTree(menu);
    ZSys::CreateShortcut(exe, menu, display + tools::kShortcutExt, {}, foundation::kShowNormal, 0);
    ZSys::CreateShortcut(uninstaller, menu, "Uninstall " + display + tools::kShortcutExt, {},
                         foundation::kShowNormal, 0);
  }
  // Also called with 0, so the user's choice against autostart is passed on and not merely left
  // out.
  ZSys::SetAutoRun(exe, m_AutoStart ? 1 : 0);
}

// Sets the settings folder aside under a suffixed name. True means that nothing is left under the
// original name, which includes the case that there was nothing to begin with.
bool BackupAndClearUserData(const std::string& dataDir) {
  std::string problem = tools::CheckRemovableDataFolder(dataDir, tools::GetBrandName());
  if (!problem.empty()) {
    Log(problem);
    return false;
  }
  // Renamed and removed relative to the brand folder, itself reached through
  // no folder another user controls.
  platform::Result<tools::TrustedEntry> entry = tools::OpenTrustedEntry(dataDir);
  if (!entry) {
    if (entry.error().code == ENOENT) return true;  // no brand folder: nothing to set aside
    Log("the user's data folder is not set aside: " + entry.error().Text());
    return false;
  }
  const platform::TrustedFolder& brand = entry->folder;
  const std::string& data = entry->name;
  using Kind = platform::TrustedFolder::Kind;
  const Kind kind = brand.KindOf(data);
  if (kind == Kind::kMissing) return true;
  // A plain file or another kind of entry under that name is left untouched and reported as a
  // failure.
  if (kind != Kind::kFolder) {
    Log("the user's data folder is not set aside: " + dataDir + " is not a folder of this user's");
    return false;
  }
  const std::string backup = data + kUserSettingsBackupSuffix;
  // An older backup has to make way, since the rename needs its name; so one generation of
  // settings is kept.
  brand.RemoveTree(backup);
  if (platform::Result<void> moved = brand.Rename(data, backup); !moved) {
    Log("the settings in " + dataDir + " could not be set aside: " + moved.error().Text());
  }
  // Judged by what is there now and not by the result of the rename, which is just logged.
  return brand.KindOf(data) == Kind::kMissing;
}

bool ReadPreviousInstallPath(std::string& out) {
  std::string key = std::string(kUninstallKey) + "\\" + kPreviousProjectKey;
  // The uninstall entry has priority, and the suite key is read only when the entry gives no path.
  return tools::GetRegString(key, kInstallPathValue, out) || tools::GetRegString(kSuiteKey, kInstallPathValue, out);
}

bool ReadReplaceableInstallPath(std::string& out) {
  std::string folder;
  if (!ReadPreviousInstallPath(folder)) return false;
  // Being registered is not enough: this user must be able to create files in the folder.
  // Otherwise the result is false and `out` keeps its value.
  if (!platform::CanCreateIn(folder)) {
    foundation::LogFile().WriteLog("an installation this user cannot change is left in place: " + folder);
    return false;
  }
  out = folder;
  return true;
}

// True means started, not finished. The pid is stored for WaitForPreviousUninstaller, and a later
// start replaces it.
bool RunPreviousUninstaller(const std::string& folder, bool silent) {
  std::string uninstaller = folder + "/" + kUninstallExe;
  if (!foundation::ZPath::IsFileExistNoRedirect(uninstaller)) return false;
  Json::Value block(Json::objectValue);
  block["bSilent"] = silent;
  const platform::Result<int> started = platform::SpawnDetached(uninstaller, {tools::JsonToCmdLine(block)});
  if (!started) return false;
  std::lock_guard lock(g_PreviousLock);
  g_PreviousUninstaller = started.value();
  return true;
}

// True once the removal has ended or when none was started, false when `stop` was raised first.
// With a null `stop` there is no time limit.
bool WaitForPreviousUninstaller(const std::atomic<bool>* stop) {
  int started = 0;
  {
    std::lock_guard lock(g_PreviousLock);
    started = g_PreviousUninstaller;
  }
  if (started <= 0) return true;
  // The uninstaller this installer started, then the copy it moves to: only
  // a process of this user running the copy in this user's private folder,
  // which nobody else can put a program into. Another user's process, or a
  // name another user planted, never holds the installation.
  const std::string copyDir = uninstall::UninstallTempDir();
  std::error_code ec;
  // The kernel names a running program by its real path.
  const fs::path realDir = copyDir.empty() ? fs::path() : fs::canonical(copyDir, ec);
  // Without a usable folder the path stays empty and copyRunning reports false, so just the
  // started process is waited for.
  const std::string copy = realDir.empty() || ec ? std::string() : (realDir / uninstall::kTempCopyName).string();
  const uint32_t me = platform::CurrentUid();
  auto copyRunning = [&] {
    if (copy.empty()) return false;
    for (const auto& p : ZSys::ListProcesses()) {
      // The image path is compared first, so the owner is looked up for exact matches alone.
      if (platform::GetProcessImagePath(p.pid) != copy) continue;
      const platform::Result<uint32_t> uid = platform::GetProcessUid(p.pid);
      if (uid && *uid == me) return true;
    }
    return false;
  };
  bool logged = false;
  const uint32_t pollMs = static_cast<uint32_t>(kPreviousUninstallPoll.count());
  for (;;) {
    // Reaps the started uninstaller once it ended; sleeps meanwhile.
    const bool startedGone = platform::WaitStartedChild(started, pollMs);
    // The order counts: the started uninstaller launches its copy before it exits, so the copy is
    // looked for once the first process is gone. Looking earlier could miss a copy that is about
    // to start.
    if (startedGone && !copyRunning()) break;
    if (stop != nullptr && *stop) return false;
    if (!logged) Log("waiting for the previous version's removal");
    logged = true;
    // With the child gone the wait above no longer slows the loop, so it pauses here for 100 ms
    // between two looks at the process list.
    if (startedGone) std::this_thread::sleep_for(kPreviousUninstallPoll);
  }
  return true;
}

bool LaunchInstalledApp(const std::string& programDir) {
  return foundation::RunProgram(foundation::kShowNormal, false, programDir + "/" + tools::GetMainExeName(), "");
}

}  // namespace setup
