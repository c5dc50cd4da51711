#pragma once
// Closing the running suite before its folder is touched: the marked window,
// then the suite's programs by name (this user's, never the caller).

#include <cstdint>
#include <string>
#include <vector>

namespace workers {

// Posts WM_CLOSE to the first window carrying the suite's window-mark
// property and waits up to `waitMs` for it to go; false when there is none.
bool CloseMarkedWindow(uint32_t waitMs);
// Ends this user's processes with one of `names` (ignoring case) whose
// executable lies in one of `folders` (the program folders being replaced or
// removed: a program of that name elsewhere is not the suite's), and waits up
// to `waitMs` for them to be gone; the number ended.
// This user's processes (never the caller) with one of `names` whose
// executable lies in one of `folders`, by process id.
std::vector<uint32_t> FindProgramsByName(const std::vector<std::string>& names,
                                         const std::vector<std::string>& folders);
int EndProgramsByName(const std::vector<std::string>& names, const std::vector<std::string>& folders,
                      uint32_t waitMs);

}  // namespace workers
