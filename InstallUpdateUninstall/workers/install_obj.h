#pragma once
// ZInstallObj: the installer's worker. On its own thread it closes the running
// suite, ends (after asking) the programs that hold the Wintab library,
// cleans up older installations, unpacks the payload into the program folder
// and registers the installation (uninstall entry, shortcuts, autostart),
// reporting to the installer's window with posted messages. The driver steps
// (drivers.h) run afterwards on the window's thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "InstallUpdateUninstall/common/progress_window.h"
#include "InstallUpdateUninstall/common/tool_zip.h"
#include "InstallUpdateUninstall/workers/drivers.h"
#include "foundation/work_thread.h"

namespace setup {

inline constexpr int32_t kCmdInstall = 100;
// 2034 (tools::kMsgUnpackProgress) during the copy, then:
inline constexpr uint32_t kMsgInstallDone = 2035;
inline constexpr uint32_t kMsgDriversDone = 1125;  // posted by the installer's page
inline constexpr const char* kPenkillResourceType = "CFGDATA";
inline constexpr int kPenkillResourceId = 186;
inline constexpr const char* kPenkillEntry64 = "Penkill_x64";
inline constexpr const char* kPenkillEntry32 = "Penkill_x86";
inline constexpr const char* kPenkillFileName = "penkill";
inline constexpr uint32_t kCloseWaitMs = 1000;
inline constexpr uint32_t kPenkillWaitMs = 3000;
inline constexpr int kPenkillDeleteTries = 10;
inline constexpr const char* kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr const char* kUninstallExe = "uninstall";
inline constexpr const char* kHelperPenhost = "penhost";
inline constexpr const char* kHelperPenfetch = "penfetch";
inline constexpr const char* kUserSettingsBackupSuffix = ".backup";

class IInstallWindow : public tools::IProgressWindow {
 public:
  // Asked on the worker's thread before programs the user may be working in
  // are ended (their names, each once); blocks until answered. True: end them.
  virtual bool ConfirmEndPrograms(const std::vector<std::string>& programs) = 0;
};

// The installation's outcome for the pages, complete once kMsgInstallDone
// was posted.
struct InstallOutcome {
  tools::UnpackResult unpack;
  bool entryWritten = false;
  std::vector<std::string> problems;  // logged failures worth showing
};

class ZInstallObj final : public foundation::CPackHandle {
 public:
  // `module`: the executable carrying the payload and Penkill (empty = this
  // program).
  explicit ZInstallObj(std::string module = {});
  ~ZInstallObj() override;  // waits for a running installation to end

  // Queues the one installation of this process into base/ProjectName.
  // `window` (may be null: nothing posted, nothing ended without asking) must
  // outlive the installation. False when refused: already started, or the
  // configured names are unusable (tools::CheckSuiteNames).
  bool Start(const std::string& base, IInstallWindow* window);
  std::string GetTargetDir() const;
  InstallOutcome Outcome() const;
  // Waits until the queued installation has run (tests, benchmarks).
  void WaitIdle();

  void SetDesktopShortcut(bool on) { m_DesktopShortcut = on; }
  void SetAutoStart(bool on) { m_AutoStart = on; }

  void HandlePack(const foundation::ZCmdPack& pack) override;

  // The steps of the sequence.
  void CloseRunningApps();
  void RunPenkill(IInstallWindow* window);
  void RemoveLegacyEntries();
  void RemoveOldVersion();
  void RegisterUninstallEntry();

  // The driver steps (drivers.h), on the window's thread after kMsgInstallDone.
  DriverReport InstallDrivers(const std::string& programDir) { return setup::InstallDrivers(programDir); }
  bool CheckWintabFiles(std::string& error) { return setup::CheckWintabFiles(error); }

 private:
  // The program folders whose running programs are ended: the target and a
  // previous installation's.
  std::vector<std::string> SuiteFolders() const;

  std::string m_Module;
  std::atomic<bool> m_DesktopShortcut{true};
  std::atomic<bool> m_AutoStart{true};
  std::atomic<bool> m_Stopping{false};  // the installer is closing: no copy after a wait
  mutable std::mutex m_Lock;  // guards m_TargetDir, m_Outcome, m_PayloadSize, m_Busy
  std::string m_TargetDir;
  InstallOutcome m_Outcome;
  uint64_t m_PayloadSize = 0;  // bytes unpacked, for the uninstall entry
  bool m_Busy = false;
  std::condition_variable m_Idle;
  foundation::ZWorkThread m_Worker;  // last: stopped first
};

// Moves the user's data folder aside (to "<folder>.backup", replacing an
// older backup) instead of deleting it, so a fresh installation starts with
// default settings and the old ones are kept. True when no data folder is
// left; refused (false) for a folder CheckRemovableDataFolder rejects.
bool BackupAndClearUserData(const std::string& dataDir);

// The InstallPath of a previous installation (its uninstall entry, else the
// suite key).
bool ReadPreviousInstallPath(std::string& out);
// ReadPreviousInstallPath, for an installation this process may remove: a
// user's own, or any for the superuser. A system-wide one another user's
// Pensetup finds is left in place (logged).
bool ReadReplaceableInstallPath(std::string& out);
// Starts folder/uninstall with the Json= block {"bSilent": silent}; false
// when it is missing or does not start.
bool RunPreviousUninstaller(const std::string& folder, bool silent);
// Waits while the uninstaller RunPreviousUninstaller started (its pid), or
// the copy it moved to (a process of this user running it from this user's
// private temporary folder), still runs, or until `stop` is set (then false);
// the installation waits here before it copies anything.
bool WaitForPreviousUninstaller(const std::atomic<bool>* stop = nullptr);

// Opens ProjectName in `programDir` (the finish page's button).
bool LaunchInstalledApp(const std::string& programDir);

}  // namespace setup
