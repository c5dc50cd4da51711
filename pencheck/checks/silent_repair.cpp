#include "pencheck/checks/silent_repair.h"

#include "pencheck/checks/ink_service.h"
#include "pencheck/checks/virtual_hid.h"
#include "pencheck/checks/wintab_check.h"
#include "foundation/log_file.h"

namespace pencheck {

std::vector<std::string> RunSilentRepair(const std::string& module) {
  std::vector<std::string> steps;
  auto& log = foundation::LogFile();
  if (!CompareWintabVersions(module)) {
    steps.push_back("wintab");
    log.WriteLog("silent repair: Wintab copies: " + RestoreWintabFiles(module));
  }
  if (!IsWinInkServicePresent() || !IsWinInkServiceRunning()) {
    steps.push_back("ink");
    StartWinInkService();
  }
  if (!IsVirtualHidPresent()) {
    steps.push_back("driver");
    std::string error;
    const bool ok = InstallVirtualHidDriver(error);
    log.WriteLog(std::string("silent repair: virtual HID access: ") + (ok ? "installed" : error));
  }
  return steps;
}

}  // namespace pencheck
