#include "pencheck/checks/virtual_hid.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "InstallUpdateUninstall/common/sys_helpers.h"
#include "InstallUpdateUninstall/common/system_paths.h"
#include "InstallUpdateUninstall/workers/drivers.h"
#include "InstallUpdateUninstall/workers/install_obj.h"
#include "foundation/log_file.h"
#include "foundation/sys_helpers.h"
#include "platform/core/clock.h"

namespace pencheck {
namespace fs = std::filesystem;

namespace {

void Report(const std::string& line) {
  foundation::LogFile().WriteLog(line);
}

fs::path InstalledRule() { return tools::Paths().udevRules / setup::kUdevRuleName; }

bool CanOpen(const std::string& path, int flags, const char* what) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    Report(std::string("Error: open ") + what + " " + path + " failed: " + std::to_string(errno));
    return false;
  }
  ::close(fd);
  return true;
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

}  // namespace

std::string UinputDevicePath() {
  const fs::path& root = tools::Paths().root;
  return root.empty() ? std::string("/dev/uinput") : (root / "dev/uinput").string();
}

bool IsVirtualHidPresent() {
  if (!CanOpen(InstalledRule().string(), O_RDONLY, "the udev rule")) return false;
  return CanOpen(UinputDevicePath(), O_RDWR, "uinput");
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
  std::string result = tools::CopyFileToFolder(rule.string(), tools::Paths().udevRules.string(), false);
  if (result != tools::kSuccess) {
    error = result;
    foundation::LogFile().WriteLog("installing the udev rule failed: " + result);
    return false;
  }
  setup::WritePenSettings();
  return true;
}

}  // namespace pencheck
