#include "pencheck/checks/virtual_hid.h"

#include "pencheck/checks/silent_repair.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "InstallUpdateUninstall/common/system_paths.h"
#include "InstallUpdateUninstall/workers/drivers.h"
#include "InstallUpdateUninstall/workers/install_obj.h"
#include "foundation/log_file.h"
#include "foundation/sys_helpers.h"
#include "platform/core/clock.h"
#include "platform/core/environment.h"
#include "platform/core/file_io.h"
#include "platform/system/process.h"
#include "platform/system/tablet_input.h"

namespace pencheck {
namespace fs = std::filesystem;

namespace {

void Report(const std::string& line) {
  foundation::LogFile().WriteLog(line);
}

fs::path InstalledRule() { return tools::Paths().udevRules / setup::kUdevRuleName; }

// The rules folder cannot be written by this process: the repair needs the superuser.
bool NeedsSuperuser(const fs::path& dir) { return !platform::IsRunAsAdmin() && !platform::CanCreateIn(dir); }

// The rule's install needs the superuser: the silent repair of this program
// runs it, started through the elevated start.
bool StartElevatedRepair(std::string& error) {
  const platform::Result<int> started =
      platform::SpawnElevated(platform::ExecutablePath(), {kSilentSwitch}, {}, true);
  if (started) {
    foundation::LogFile().WriteLog("the udev rule is installed by " + platform::ExecutablePath().string() + " " +
                                   kSilentSwitch + " started elevated");
    return true;
  }
  error = started.error().Text();
  foundation::LogFile().WriteLog("elevated start skipped: " + error);
  return false;
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

}  // namespace

std::string UinputDevicePath() { return platform::UinputPath().string(); }

bool IsVirtualHidPresent() {
  const platform::VirtualHidState state = platform::CheckVirtualHid(setup::kUdevRuleName);
  if (state.rule.empty()) Report(std::string("Error: the udev rule ") + setup::kUdevRuleName + " is in no rule folder");
  else if (!state.uinput.writable) Report("Error: open uinput failed: " + state.uinput.problem);
  return state.Present();
}

std::string GetSuiteInstallPath() {
  std::string path;
  return setup::ReadPreviousInstallPath(path) ? path : std::string();
}

std::string DriverInstallFolder() {
  std::string folder = GetSuiteInstallPath();
  return IsFolder(folder) ? folder : foundation::GetExeDir();
}

void RemoveVirtualHidDriver() {
  const fs::path tools = fs::path(DriverInstallFolder()) / kDriverPackageDir;
  setup::RecordHidToolRemoval(tools, setup::InfPath::kAsIs);
  std::error_code ec;
  if (fs::remove(InstalledRule(), ec) || !ec) return;
  foundation::LogFile().WriteLog("removing " + InstalledRule().string() + " failed: " + ec.message());
}

bool InstallVirtualHidDriver(std::string& error) {
  RemoveVirtualHidDriver();
  platform::Clock().SleepMs(kDriverReinstallPauseMs);
  const fs::path folder = DriverInstallFolder();
  const fs::path rule = folder / setup::kUdevRuleItem;
  std::error_code ec;
  if (!fs::is_regular_file(rule, ec)) {
    error = kDriverMissing;
    return false;
  }
  const fs::path tools = folder / kDriverPackageDir;
  setup::RecordHidToolInstall(tools);
  if (NeedsSuperuser(tools::Paths().udevRules)) {
    if (!StartElevatedRepair(error)) return false;
    setup::WritePenSettings();
    return true;
  }
  std::string result = tools::CopyFileToFolder(rule.string(), tools::Paths().udevRules.string(), false);
  if (result != tools::kSuccess) {
    error = result;
    foundation::LogFile().WriteLog("installing the udev rule failed: " + result);
    return false;
  }
  if (platform::IsRunAsAdmin()) setup::ReloadUdev();
  setup::WritePenSettings();
  return true;
}

}  // namespace pencheck
