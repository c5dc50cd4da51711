/*
 * Removes an installed suite, starting from the registry entry that names its program folder.
 * RunRemoval checks that entry, counts what will go, then deletes it; Start passes the job to the
 * worker, which enters through HandlePack, while RunSilent runs the same steps on the caller's
 * thread. The counts, the window and the accepted folder are shared between threads under m_Lock.
 * HandlePack and FinishAndSelfDelete use that folder to sweep up what is left. RelaunchFromTemp
 * comes before all this, so that the program does not run from the folder being removed, and
 * DeleteSelfLater ends the process.
 */
#include "InstallUpdateUninstall/workers/uninstall_obj.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "InstallUpdateUninstall/common/folder_guard.h"
#include "InstallUpdateUninstall/common/reg_store.h"
#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "InstallUpdateUninstall/common/system_paths.h"
#include "InstallUpdateUninstall/workers/close_apps.h"
#include "InstallUpdateUninstall/workers/drivers.h"
#include "InstallUpdateUninstall/workers/install_obj.h"
#include "foundation/local_mail.h"
#include "foundation/log_file.h"
#include "foundation/text_convert.h"
#include "platform/core/clock.h"
#include "platform/core/environment.h"
#include "platform/core/json_util.h"
#include "platform/system/command_line.h"
#include "platform/system/process.h"
#include "platform/system/process_list.h"

namespace uninstall {
namespace fs = std::filesystem;
namespace json = platform::json;
using tools::ZSys;

namespace {

constexpr std::string_view kBlockBegin = "Json=";
constexpr std::string_view kBlockEnd = "JsonEnd";
constexpr std::string_view kQuoteMark = "\\@";
constexpr auto kMailPoll = std::chrono::milliseconds(10);

using foundation::Log;

// Keeps the last character, so "/" stays "/" instead of becoming empty, while "/opt/Penpanel//"
// becomes "/opt/Penpanel".
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

// Compares the folders themselves, not their spelling, so two paths to one folder match. An error,
// such as a path that does not exist, counts as different.
bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

// Asks the settings application to close; waits up to `ms` for its mailbox to go.
void SendCloseMail(uint32_t ms) {
  std::string peer = tools::GetMailCfgAppName();
  if (peer.empty()) return;
  Json::Value body(Json::objectValue);
  body["cmd"] = kCmdCloseCfgApp;
  foundation::ZLocalMail mail;
  std::string result = mail.SendMail(peer, json::ToStyled(body), kJsonMailCode);
  if (result != "Success") return;
  // The steady clock keeps the wait the same length when the system time is changed.
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (foundation::ZLocalMail::IsMailExist(peer) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(kMailPoll);
  }
}

}  // namespace

ZUninstallObj::ZUninstallObj() { m_Worker.SetHandler(this); }

// Stopped here, while all members still exist, because HandlePack uses the lock, the counter and
// the condition variable.
ZUninstallObj::~ZUninstallObj() { m_Worker.Stop(); }

bool ZUninstallObj::Start(const std::string& displayName, bool removeUserData, tools::IProgressWindow* window) {
  std::string problem = tools::CheckSuiteNames();
  if (!problem.empty()) {
    Log("removal refused: " + problem);
    return false;
  }
  foundation::ZCmdPack pack(kCmdRemove);
  // The pointer travels as a plain integer and HandlePack casts it back; the pack does not own the
  // window.
  pack.nParam = reinterpret_cast<intptr_t>(window);
  pack.nExtra1 = removeUserData ? 1 : 0;
  pack.strText = displayName;
  m_Worker.Start();
  // Held across posting and counting. Otherwise a quick worker could take m_Queued from 0 to -1
  // before the increment, and a WaitIdle that saw -1 could miss its wake-up.
  std::lock_guard lock(m_Lock);
  if (!m_Worker.PostCmd(pack)) return false;
  ++m_Queued;
  return true;
}

void ZUninstallObj::WaitIdle() {
  std::unique_lock lock(m_Lock);
  m_Idle.wait(lock, [this] { return m_Queued == 0; });
}

void ZUninstallObj::HandlePack(const foundation::ZCmdPack& pack) {
  if (pack.nCmd != kCmdRemove) return;
  auto* window = reinterpret_cast<tools::IProgressWindow*>(static_cast<intptr_t>(pack.nParam));
  RunRemoval(pack.strText, pack.nExtra1 == 1, window);
  std::string folder = ProgramFolder();
  // A second, silent sweep for whatever the first pass left in the program folder. It passes no
  // notify object, so the item count does not move.
  if (!folder.empty()) RemoveFolderTree(folder, nullptr);
  if (window != nullptr) window->PostMsg(kMsgRemovalDone, 0, 0);
  std::lock_guard lock(m_Lock);
  // Comes after the last message, so once WaitIdle returns the window has received everything and
  // is no longer used by this job.
  --m_Queued;
  m_Idle.notify_all();
}

void ZUninstallObj::RunRemoval(const std::string& displayName, bool removeUserData,
                               tools::IProgressWindow* window) {
  std::string project = tools::GetProjectName();
  UninstallEntry entry;
  // The result is not needed: without an entry the fields stay empty, and the display name or path
  // check below refuses the run.
  ReadUninstallEntry(project, entry);
  // Checked here as well, because RunSilent does not pass through Start.
  std::string problem = tools::CheckSuiteNames();
  if (problem.empty() && entry.DisplayName != displayName) problem = "no installation of " + displayName;
  std::string p = WithoutTrailingSlash(entry.InstallPath);
  // The path comes from the registry and is about to be deleted as a tree, so it has to pass this
  // check first. An empty answer means that it may go.
  if (problem.empty()) problem = tools::CheckRemovableProgramFolder(p, project);
  if (!problem.empty()) {
    Log("nothing removed: " + problem);
    if (window != nullptr) window->PostMsg(kMsgRemovalDone, 0, 0);
    return;
  }
  ZSys::SetAutoRun(p + "/" + tools::GetMainExeName(), 0);
  {
    std::lock_guard lock(m_Lock);
    // Set only after the checks have passed, since HandlePack and FinishAndSelfDelete delete what
    // is stored here.
    m_ProgramFolder = p;
  }
  // Has to run while the program folder still exists, as it works with that path.
  if (!tools::IsKeyboardMode()) setup::RemoveDrivers(p);

  std::string display = tools::GetDisplayName();
  std::string desktop, programs, quickLaunch;
  ZSys::GetDesktopPath(desktop);
  ZSys::GetCommonProgramsPath(programs);
  GetQuickLaunchPath(quickLaunch);
  std::string desktopLink = desktop + "/" + display + tools::kShortcutExt;
  std::string menuFolder = programs + "/" + display;
  std::string pinnedLink = quickLaunch + "/" + kPinnedTaskBarDir + "/" + display + tools::kShortcutExt;
  std::string dataDir = tools::GetDataDir();
  // A problem with the data folder does not stop the removal; it only keeps the data out of both
  // the count and the deletion.
  const std::string dataProblem = removeUserData ? tools::CheckRemovableDataFolder(dataDir, tools::GetBrandName()) : "";
  if (!dataProblem.empty()) Log("the user's data stays: " + dataProblem);
  const bool removeData = removeUserData && dataProblem.empty();

  // Counted before the first deletion so that the total stays fixed. The two single steps stand
  // for the desktop link and the pinned link, which are reported below whether or not they exist.
  // With 10 program files and 2 menu files the total is 10 + 1 + 2 + 1 = 14.
  int total = 0;
  CountTreeFiles(p, total);
  ++total;
  CountTreeFiles(menuFolder, total);
  ++total;
  if (removeData) CountTreeFiles(dataDir, total);
  {
    std::lock_guard lock(m_Lock);
    m_ItemsTotal = total;
    m_ItemsRemoved = 0;
    m_Window = window;
  }

  RemoveFolderTree(p, this);
  tools::DeleteOneFile(desktopLink);
  OnFileDeleted(desktopLink);
  RemoveFolderTree(menuFolder, this);
  tools::DeleteOneFile(pinnedLink);
  OnFileDeleted(pinnedLink);
  // Goes after the program folder, so a run cut short before this point leaves the entry from
  // which a new run can read the path.
  tools::DeleteRegKeyTree(tools::RegRoot::kLocalMachine, std::string(setup::kUninstallKey) + "\\" + project);
  if (removeData) RemoveFolderTree(dataDir, this);
  // Done with or without removeUserData, and neither counted nor reported as an item.
  tools::DeleteOneFile(tools::GetLocalAppDataDir() + "/" + tools::GetBrandName() + "/data/" + kSettingFileName);
}

void ZUninstallObj::RunSilent(const std::string& displayName, bool removeUserData) {
  // No window means no messages. The queue and the second sweep of HandlePack are not involved
  // either.
  RunRemoval(displayName, removeUserData, nullptr);
}

void ZUninstallObj::OnFileDeleted(const std::string& path) {
  (void)path;
  CountRemoved();
}

void ZUninstallObj::CountRemoved() {
  tools::IProgressWindow* window = nullptr;
  int removed = 0, total = 0;
  {
    // The values are copied under the lock and posted outside it. A window that called
    // ItemsRemoved from PostMsg would otherwise block on a mutex this thread already holds.
    std::lock_guard lock(m_Lock);
    removed = ++m_ItemsRemoved;
    total = m_ItemsTotal;
    window = m_Window;
  }
  if (window != nullptr) window->PostMsg(kMsgItemRemoved, static_cast<uint64_t>(removed), total);
}

void ZUninstallObj::CloseRunningApps() {
  // The polite requests come first, and the programs are ended by name afterwards. Each step gets
  // its own wait of kCloseWaitMs.
  workers::CloseMarkedWindow(kCloseWaitMs);
  SendCloseMail(kCloseWaitMs);
  UninstallEntry entry;
  ReadUninstallEntry(tools::GetProjectName(), entry);
  workers::EndProgramsByName({tools::GetMainExeName(), setup::kHelperPenhost, setup::kHelperPenfetch},
                             {entry.InstallPath}, kCloseWaitMs);
}

std::string ZUninstallObj::ProgramFolder() const {
  std::lock_guard lock(m_Lock);
  return m_ProgramFolder;
}

int ZUninstallObj::ItemsTotal() const {
  std::lock_guard lock(m_Lock);
  return m_ItemsTotal;
}

int ZUninstallObj::ItemsRemoved() const {
  std::lock_guard lock(m_Lock);
  return m_ItemsRemoved;
}

void ZUninstallObj::FinishAndSelfDelete() {
  platform::Clock().SleepMs(kFinishWaitMs);
  std::string folder = ProgramFolder();
  // The folder is checked again because it may have changed since RunRemoval accepted it. If it
  // fails now, it stays and the program still deletes itself.
  if (!folder.empty() && tools::CheckRemovableProgramFolder(folder, tools::GetProjectName()).empty()) {
    tools::DeleteFolderWithProgress(folder);
  }
  DeleteSelfLater();
}

namespace {

fs::path TempCopyFolder() {
  // For the project Penpanel and user id 1000 the name is "penpanel-uninstall-1000"; the id keeps
  // the copies of different users apart.
  return fs::path(ZSys::GetTempDir()) /
         (foundation::ToLowerAscii(tools::GetProjectName()) + "-uninstall-" + std::to_string(platform::CurrentUid()));
}

}  // namespace

std::string UninstallTempDir() {
  const fs::path dir = TempCopyFolder();
  // An empty result means that no private folder could be had, and RelaunchFromTemp then stays
  // where it is.
  return platform::EnsurePrivateDir(dir) ? dir.string() : std::string();
}

std::string UninstallTempCopyPath() { return (TempCopyFolder() / kTempCopyName).string(); }

bool RelaunchFromTemp() {
  std::string temp = UninstallTempDir();
  fs::path self = platform::ExecutablePath();
  fs::path from = self.parent_path();
  // The second test ends the chain: the started copy finds itself in the temporary folder and runs
  // on instead of copying itself again.
  if (temp.empty() || SameFolder(from, temp)) return false;
  fs::path copy = fs::path(temp) / kTempCopyName;
  // Written under another name and then renamed, so the final name never holds half a program. The
  // rename also works while an older copy is running, whose file could not be overwritten in
  // place.
  fs::path part = copy;
  part += ".part";
  std::error_code ec;
  fs::copy_file(self, part, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::permissions(part, fs::perms::owner_all, ec);
  if (!ec) fs::rename(part, copy, ec);
  if (ec) {
    // Logged before the clean-up, because fs::remove overwrites ec.
    Log("Uninstall cannot be copied to " + temp + ": " + ec.message());
    fs::remove(part, ec);
    return false;
  }
  Json::Value block(Json::objectValue);
  ReadCmdLineJson(block);
  // A block such as [1,2] parses too, but a named member can be set only on an object.
  if (!block.isObject()) block = Json::Value(Json::objectValue);
  block["AppPath"] = from.string();
  return platform::SpawnDetached(copy, {tools::JsonToCmdLine(block)}, temp).ok();
}

bool ReadCmdLineJson(Json::Value& out) {
  // The arguments as given: the shell took away the quoting of a block typed
  // as it is (Json={"bSilent":true}JsonEnd), which the joined command line
  // would add again.
  std::string args;
  // Joined with single spaces, so a block that was split into several arguments becomes one text
  // again.
  for (const std::string& arg : platform::SplitCommandLine(platform::GetCommandLine())) args += arg + ' ';
  return ReadCmdLineJson(args, out);
}

bool ReadCmdLineJson(std::string_view commandLine, Json::Value& out) {
  size_t begin = commandLine.find(kBlockBegin);
  size_t end = commandLine.find(kBlockEnd);
  if (begin == std::string_view::npos || end == std::string_view::npos) return false;
  size_t from = begin + kBlockBegin.size();
  // When the end mark comes first, end - from would wrap round to a huge length; the empty text
  // used instead fails to parse.
  std::string text(end > from ? commandLine.substr(from, end - from) : std::string_view());
  std::string json;
  for (size_t i = 0; i < text.size(); ++i) {
    // Turns \@a\@ into "a"; the extra step of i skips the @. At the last character the comparison
    // is merely shorter and does not match.
    if (text.compare(i, kQuoteMark.size(), kQuoteMark) == 0) {
      json += '"';
      ++i;
    } else {
      json += text[i];
    }
  }
  // Emptied before parsing, so old members cannot pass for the result of a failed read. The type
  // is tested first because clear() does not accept a string or a number.
  if (out.isArray() || out.isObject()) out.clear();
  Json::Value parsed;
  if (!json::Parse(json, parsed)) return false;
  out = parsed;
  return true;
}

bool ReadUninstallEntry(const std::string& projectName, UninstallEntry& out) {
  std::string key = std::string(setup::kUninstallKey) + "\\" + projectName;
  tools::ZRegStore store = tools::RegStore();
  // An empty name would leave a key path that ends at the parent of all uninstall entries.
  if (projectName.empty() || !store.KeyExists(tools::RegRoot::kLocalMachine, key)) return false;
  for (const auto& [name, value] : store.Values(tools::RegRoot::kLocalMachine, key)) {
    // Registry value names do not depend on case, so they are compared in lower case. A value of
    // the wrong type is passed over, and fields without a value keep what they held.
    std::string lower = foundation::ToLowerAscii(name);
    if (value.type == tools::RegValue::Type::kDword) {
      if (lower == "estimatedsize") out.EstimatedSize = static_cast<uint32_t>(value.number);
      continue;
    }
    if (value.type != tools::RegValue::Type::kString) continue;
    if (lower == "displayname") out.DisplayName = out.Name = value.text;
    if (lower == "displayversion") out.DisplayVersion = value.text;
    if (lower == "installdate") out.InstallDate = value.text;
    if (lower == "publisher") out.Publisher = value.text;
    if (lower == "installpath") out.InstallPath = value.text;
  }
  return true;
}

bool CountTreeFiles(const std::string& folder, int& counter) {
  std::string f = WithoutTrailingSlash(folder);
  if (f.empty()) return false;
  platform::Result<tools::TrustedEntry> entry = tools::OpenTrustedEntry(f);
  const int files = entry ? entry->folder.CountFiles(entry->name) : -1;
  if (files < 0) return false;
  // Adds to the caller's number, so RunRemoval can sum several folders; a failure leaves it
  // unchanged.
  counter += files;
  return true;
}

bool RemoveFolderTree(const std::string& folder, IDeleteFileNotify* notify) {
  std::string f = WithoutTrailingSlash(folder);
  if (f.empty()) return false;
  // Walked by descriptors from a folder no other user controls: a link
  // planted on the way or inside is never followed.
  platform::Result<tools::TrustedEntry> entry = tools::OpenTrustedEntry(f);
  if (!entry) {
    // A folder that is already gone is no news, as in the second sweep of HandlePack, so it is not
    // logged.
    if (entry.error().code != ENOENT) Log("not removed: " + entry.error().Text());
    return false;
  }
  // Anything other than a folder under this name is left alone.
  if (entry->folder.KindOf(entry->name) != platform::TrustedFolder::Kind::kFolder) return false;
  return entry->folder.RemoveTree(entry->name, [notify](const std::string& path) {
    if (notify != nullptr) notify->OnFileDeleted(path);
  });
}

bool GetQuickLaunchPath(std::string& out) {
  std::string appData = ZSys::GetAppDataPath();
  if (appData.empty()) return false;
  out = appData + "/" + kQuickLaunchDir;
  return true;
}

void DeleteSelfLater() {
  // Linux lets a running program delete its own file.
  std::error_code ec;
  // Read before the file goes, because its folder is still needed below.
  fs::path self = platform::ExecutablePath();
  fs::remove(self, ec);
  // Only the temporary copy's own folder is removed, never the folder of a program run from
  // elsewhere. fs::remove takes an empty folder only, so one with other files stays.
  if (SameFolder(self.parent_path(), UninstallTempDir())) fs::remove(self.parent_path(), ec);
  platform::ExitProcessNow(0);
}

}  // namespace uninstall
