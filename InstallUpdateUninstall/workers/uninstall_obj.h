#pragma once
// ZUninstallObj: the removal machinery of Uninstall. It moves the running
// program to the temporary folder, closes the running suite, removes the
// installation on its worker thread (or on the caller's, silently) with
// progress messages, and finally deletes the program folder's remains and its
// own temporary copy.

#include <json/value.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "InstallUpdateUninstall/common/progress_window.h"
#include "foundation/setting_file.h"
#include "foundation/work_thread.h"
#include "protocol/mailboxes.h"

namespace uninstall {

inline constexpr int32_t kCmdRemove = 200;
inline constexpr uint32_t kMsgItemRemoved = 1025;  // wParam removed so far, lParam total
inline constexpr uint32_t kMsgRemovalDone = 1026;
inline constexpr uint32_t kMsgShowDonePage = 1357;  // posted by the progress page
inline constexpr int32_t kCmdCloseCfgApp = protocol::kCmdCfgAppClose;
inline constexpr int32_t kJsonMailCode = 666;
inline constexpr uint32_t kCloseWaitMs = 1000;
inline constexpr uint32_t kFinishWaitMs = 1000;
inline constexpr const char* kTempCopyName = "uninstall";
inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kSettingFileName = foundation::setting_file::kFileName;
inline constexpr const char* kQuickLaunchDir = "Microsoft/Internet Explorer/Quick Launch";
inline constexpr const char* kPinnedTaskBarDir = "User Pinned/TaskBar";

class IDeleteFileNotify {
 public:
  virtual ~IDeleteFileNotify() = default;
  // One file was just deleted.
  virtual void OnFileDeleted(const std::string& path) = 0;
};

struct UninstallEntry {
  std::string DisplayName, Name, Publisher, InstallDate, DisplayVersion;
  uint32_t EstimatedSize = 0;
  std::string InstallPath;
};

class ZUninstallObj final : public foundation::CPackHandle, public IDeleteFileNotify {
 public:
  ZUninstallObj();
  ~ZUninstallObj() override;  // waits for a running removal to end

  // Queues one removal (every call queues one). `window` may be null and
  // must outlive the removal. False when the configured names are unusable.
  bool Start(const std::string& displayName, bool removeUserData, tools::IProgressWindow* window);
  // Waits until the queued removals have run (tests, benchmarks).
  void WaitIdle();

  void HandlePack(const foundation::ZCmdPack& pack) override;
  // The removal steps on the calling thread.
  void RunRemoval(const std::string& displayName, bool removeUserData, tools::IProgressWindow* window);
  void RunSilent(const std::string& displayName, bool removeUserData);
  void OnFileDeleted(const std::string& path) override;

  // Closes the marked window, asks the settings application to close by
  // local mail and ends the suite's programs, waiting for each.
  void CloseRunningApps();

  // The program folder of the last removal (empty before one matched).
  std::string ProgramFolder() const;
  int ItemsTotal() const;
  int ItemsRemoved() const;

  // The done page's finish button: removes what is left of the program
  // folder, then DeleteSelfLater. Does not return.
  [[noreturn]] void FinishAndSelfDelete();

 private:
  // One more item removed: counted and posted as kMsgItemRemoved.
  void CountRemoved();

  mutable std::mutex m_Lock;  // guards the fields below
  int m_ItemsTotal = 0;
  int m_ItemsRemoved = 0;
  tools::IProgressWindow* m_Window = nullptr;
  std::string m_ProgramFolder;
  int m_Queued = 0;
  std::condition_variable m_Idle;
  foundation::ZWorkThread m_Worker;  // last: stopped first
};

// The folder of Uninstall's temporary copy: a folder of this user's in the
// temporary folder (made private here), never the shared folder itself. Its
// name carries the suite's name: the configuration is read first.
std::string UninstallTempDir();
// Where that copy runs from (nothing is made).
std::string UninstallTempCopyPath();

// Moves the run to the temporary folder: unless this program already runs
// from there, copies itself to temp/kTempCopyName and starts that copy with
// the Json= block of this command line plus "AppPath" (this program's
// folder). True when the copy was started: the caller then ends at once
// (exit code 0); false: it runs on from where it is.
bool RelaunchFromTemp();

// The Json= block of this process's command line, or of `commandLine`: the
// text between the first "Json=" and the first "JsonEnd", "\@" read as '"'.
bool ReadCmdLineJson(Json::Value& out);
bool ReadCmdLineJson(std::string_view commandLine, Json::Value& out);

bool ReadUninstallEntry(const std::string& projectName, UninstallEntry& out);
// Files below `folder` (links count as files, never followed).
bool CountTreeFiles(const std::string& folder, int& counter);
// Deletes the files below `folder` (reporting each), its sub-folders and the
// folder; true when the folder itself is gone.
bool RemoveFolderTree(const std::string& folder, IDeleteFileNotify* notify);
bool GetQuickLaunchPath(std::string& out);

// Deletes this program's own file and ends the process with exit code 0.
[[noreturn]] void DeleteSelfLater();

}  // namespace uninstall
