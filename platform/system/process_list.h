#pragma once
// The running processes as /proc shows them: ids with executable names, the
// files a process has mapped (its modules), and ending a process.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace platform {

struct ProcessEntry {
  uint32_t pid = 0;
  // File name of the executable; the kernel's short name when the
  // executable cannot be read (another user's process, a kernel thread).
  std::string exeName;
};

struct ModuleEntry {
  std::string name;  // file name
  std::string path;  // full path
};

// The file of one /proc/<pid>/maps line ("address perms offset dev inode
// path"): its path without a " (deleted)" mark; empty for an anonymous or
// special mapping ("[heap]") or a line of another shape.
std::string MappedFileOfLine(std::string_view line);

// Every process visible now; processes that end during the walk are skipped.
std::vector<ProcessEntry> ListProcesses();
// The executable and the shared objects mapped into the process, each once,
// in the order of their first mapping; empty when its maps cannot be read.
std::vector<ModuleEntry> ListProcessModules(uint32_t pid);
// Ends the process at once (SIGKILL); an error when it could not be signalled.
Result<void> KillProcess(uint32_t pid);
// The real user id owning the process; an error when it cannot be read.
Result<uint32_t> GetProcessUid(uint32_t pid);
// This process's real user id.
uint32_t CurrentUid();

}  // namespace platform
