#include "platform/system/process_list.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace platform {
namespace fs = std::filesystem;

namespace {

bool ParsePid(const std::string& name, uint32_t& pid) {
  if (name.empty() || name.size() > 10) return false;
  uint64_t value = 0;
  for (char c : name) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value == 0 || value > UINT32_MAX) return false;
  pid = static_cast<uint32_t>(value);
  return true;
}

std::string ExeName(const fs::path& procDir) {
  std::error_code ec;
  fs::path exe = fs::read_symlink(procDir / "exe", ec);
  if (!ec && !exe.empty()) return exe.filename().string();
  std::ifstream in(procDir / "comm");
  std::string comm;
  std::getline(in, comm);
  return comm;
}

}  // namespace

std::vector<ProcessEntry> ListProcesses() {
  std::vector<ProcessEntry> out;
  std::error_code ec;
  for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    uint32_t pid = 0;
    if (!ParsePid(it->path().filename().string(), pid)) continue;
    std::string name = ExeName(it->path());
    if (!name.empty()) out.push_back({pid, std::move(name)});
  }
  return out;
}

std::string MappedFileOfLine(std::string_view line) {
  // Five fields, then the path after the padding; only file-backed mappings
  // (a path starting with "/") are modules.
  size_t at = 0;
  for (int field = 0; field < 5; ++field) {
    const size_t end = line.find(' ', at);
    if (end == std::string_view::npos || end == at) return {};
    at = end + 1;
  }
  while (at < line.size() && line[at] == ' ') ++at;
  if (at >= line.size() || line[at] != '/') return {};
  std::string path(line.substr(at));
  constexpr std::string_view kDeleted = " (deleted)";
  if (path.size() > kDeleted.size() && path.compare(path.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0)
    path.resize(path.size() - kDeleted.size());
  return path;
}

std::vector<ModuleEntry> ListProcessModules(uint32_t pid) {
  std::vector<ModuleEntry> out;
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> seen;
  std::string line;
  while (std::getline(in, line)) {
    std::string path = MappedFileOfLine(line);
    if (path.empty() || !seen.insert(path).second) continue;
    out.push_back({fs::path(path).filename().string(), path});
  }
  return out;
}

Result<void> KillProcess(uint32_t pid) {
  const std::string context = "kill " + std::to_string(pid);
  // 0 and the negative ids would signal whole groups.
  if (pid == 0 || pid > static_cast<uint32_t>(INT32_MAX)) return SysError{ESRCH, context};
  if (::kill(static_cast<pid_t>(pid), SIGKILL) != 0) return LastSysError(context);
  return {};
}

Result<uint32_t> GetProcessUid(uint32_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  if (pid == 0) return SysError{ESRCH, "stat " + proc};
  struct stat st {};
  if (::stat(proc.c_str(), &st) != 0) return LastSysError("stat " + proc);
  return static_cast<uint32_t>(st.st_uid);
}

uint32_t CurrentUid() { return ::getuid(); }

}  // namespace platform
