#pragma once
// The repair Pencheck runs without a window: the Wintab copies, the input
// service and the virtual HID access, each only when its check fails, every
// result ignored. Nothing is asked, so no program is ended: a process that
// has an old Wintab copy mapped keeps it until it restarts.

#include <string>
#include <vector>

namespace pencheck {

// The argument that asks Pencheck for this repair.
inline constexpr const char* kSilentSwitch = "[silent=1]";

// The steps taken, in order ("wintab", "ink", "driver"), for the log.
std::vector<std::string> RunSilentRepair(const std::string& module = {});

}  // namespace pencheck
