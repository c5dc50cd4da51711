#pragma once
// Penkill's work: end this user's processes that have a system copy of the
// Wintab library mapped, by process id, sparing Penkill itself.

#include <cstdint>
#include <string>
#include <vector>

namespace penkill {

struct Holder {
  uint32_t pid = 0;
  std::string exeName;
};

// This user's processes (not the caller) with `modulePath` mapped.
std::vector<Holder> ListProcessesWithModule(const std::string& modulePath);
// This user's processes (not the caller) with any of `modulePaths` mapped,
// each once.
std::vector<Holder> ListProcessesWithModules(const std::vector<std::string>& modulePaths);
// The holders of either system copy.
std::vector<Holder> ListWintabHolders();
// Ends every holder; the number ended.
int EndWintabProcesses();

}  // namespace penkill
