#include "InstallUpdateUninstall/penkill/penkill.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "InstallUpdateUninstall/common/wintab_paths.h"
#include "platform/system/process.h"
#include "platform/system/process_list.h"

namespace penkill {
namespace fs = std::filesystem;

namespace {

// The kernel shows mapped files by their real path.
std::string RealPath(const std::string& path) {
  std::error_code ec;
  fs::path real = fs::weakly_canonical(path, ec);
  return ec ? path : real.string();
}

}  // namespace

std::vector<Holder> ListProcessesWithModules(const std::vector<std::string>& modulePaths) {
  std::vector<Holder> out;
  std::vector<std::string> wanted;
  for (const auto& path : modulePaths) wanted.push_back(RealPath(path));
  uint32_t self = platform::CurrentPid();
  uint32_t me = platform::CurrentUid();
  for (const auto& p : platform::ListProcesses()) {
    if (p.pid == self) continue;
    const platform::Result<uint32_t> uid = platform::GetProcessUid(p.pid);
    if (!uid || *uid != me) continue;
    for (const auto& module : platform::ListProcessModules(p.pid)) {
      if (std::find(wanted.begin(), wanted.end(), module.path) != wanted.end()) {
        out.push_back({p.pid, p.exeName});
        break;
      }
    }
  }
  return out;
}

std::vector<Holder> ListProcessesWithModule(const std::string& modulePath) {
  return ListProcessesWithModules({modulePath});
}

std::vector<Holder> ListWintabHolders() {
  return ListProcessesWithModules({tools::WintabSystemCopy(tools::kSysWow64Dir),
                                   tools::WintabSystemCopy(tools::kSystem32Dir)});
}

int EndWintabProcesses() {
  int ended = 0;
  for (const auto& holder : ListWintabHolders()) {
    if (platform::KillProcess(holder.pid)) ++ended;
  }
  return ended;
}

}  // namespace penkill
