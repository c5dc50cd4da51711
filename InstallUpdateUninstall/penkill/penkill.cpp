#include "InstallUpdateUninstall/penkill/penkill.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "InstallUpdateUninstall/common/wintab_paths.h"
#include "platform/system/process.h"
#include "platform/system/process_list.h"

namespace penkill {
namespace fs = std::filesystem;

namespace {

// The kernel shows mapped files by their real path. Only the folder is
// resolved: the copy itself is a plain file (ForeignCopyReason).
std::string RealPath(const std::string& path) {
  const fs::path file(path);
  std::error_code ec;
  fs::path folder = fs::weakly_canonical(file.parent_path(), ec);
  return ec ? path : (folder / file.filename()).string();
}

std::vector<std::string> WintabCopies() {
  return {tools::WintabSystemCopy(tools::kSysWow64Dir), tools::WintabSystemCopy(tools::kSystem32Dir)};
}

}  // namespace

std::string ForeignCopyReason(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (st.st_uid != 0 && st.st_uid != platform::CurrentUid()) return "owned by user " + std::to_string(st.st_uid);
  return {};
}

std::vector<Holder> ListProcessesWithModules(const std::vector<std::string>& modulePaths) {
  std::vector<Holder> out;
  std::vector<std::string> wanted;
  for (const auto& path : modulePaths) {
    if (ForeignCopyReason(path).empty()) wanted.push_back(RealPath(path));
  }
  if (wanted.empty()) return out;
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

std::vector<std::pair<std::string, std::string>> ForeignWintabCopies() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& path : WintabCopies()) {
    std::string reason = ForeignCopyReason(path);
    if (!reason.empty()) out.emplace_back(path, std::move(reason));
  }
  return out;
}

std::vector<Holder> ListWintabHolders() { return ListProcessesWithModules(WintabCopies()); }

int EndWintabProcesses() {
  int ended = 0;
  for (const auto& holder : ListWintabHolders()) {
    if (platform::KillProcess(holder.pid)) ++ended;
  }
  return ended;
}

}  // namespace penkill
