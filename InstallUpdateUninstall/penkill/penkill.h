#pragma once
// Penkill's work: end this user's processes that have a system copy of the
// Wintab library mapped, by process id, sparing Penkill itself.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace penkill {

struct Holder {
  uint32_t pid = 0;
  std::string exeName;
};

// Why the copy at `path` is not followed: "" when it is missing or a regular
// file owned by this user or the superuser (what the installer
// writes), else what it is instead (a link, a folder, another user's file).
std::string ForeignCopyReason(const std::string& path);

// This user's processes (not the caller) with `modulePath` mapped; nothing
// when `modulePath` is a foreign copy (ForeignCopyReason).
std::vector<Holder> ListProcessesWithModule(const std::string& modulePath);
// This user's processes (not the caller) with any of `modulePaths` mapped,
// each once; foreign copies are left out.
std::vector<Holder> ListProcessesWithModules(const std::vector<std::string>& modulePaths);
// The system copies that are left alone, each with its reason.
std::vector<std::pair<std::string, std::string>> ForeignWintabCopies();
// The holders of either system copy.
std::vector<Holder> ListWintabHolders();
// Ends every holder; the number ended.
int EndWintabProcesses();

}  // namespace penkill
