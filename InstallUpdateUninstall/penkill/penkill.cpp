#include "InstallUpdateUninstall/penkill/penkill.h"

#include <filesystem>
#include <set>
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

std::vector<Holder> ListProcessesWithModule(const std::string& modulePath) {
  std::vector<Holder> out;
  std::string want = RealPath(modulePath);
  uint32_t self = platform::CurrentPid();
  uint32_t me = platform::CurrentUid();
  for (const auto& p : platform::ListProcesses()) {
    uint32_t uid = 0;
    if (p.pid == self || !platform::GetProcessUid(p.pid, uid) || uid != me) continue;
    for (const auto& module : platform::ListProcessModules(p.pid)) {
      if (module.path == want) {
        out.push_back({p.pid, p.exeName});
        break;
      }
    }
  }
  return out;
}

std::vector<Holder> ListWintabHolders() {
  std::vector<Holder> out = ListProcessesWithModule(tools::WintabSystemCopy(tools::kSysWow64Dir));
  for (const auto& h : ListProcessesWithModule(tools::WintabSystemCopy(tools::kSystem32Dir))) {
    bool listed = false;
    for (const auto& o : out) listed = listed || o.pid == h.pid;
    if (!listed) out.push_back(h);
  }
  return out;
}

int EndWintabProcesses() {
  int ended = 0;
  for (const auto& holder : ListWintabHolders()) {
    if (platform::KillProcess(holder.pid)) ++ended;
  }
  return ended;
}

}  // namespace penkill
