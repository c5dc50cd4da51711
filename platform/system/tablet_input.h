#pragma once
// The tablet input service of the desktop and the suite's virtual HID device,
// as Linux has them. The services the programs ask for by name
// (kTabletInputServices) stand for the kernel's uinput, through which the
// driver's virtual pen reaches the desktop: such a service exists while the
// uinput device node exists and runs while this user can open it for
// writing. The virtual HID device is the suite's udev rule, installed in any
// of udev's rule folders, with uinput usable. Every program asks here; the
// device node and the rule folders lie below SystemRoot() (system_root.h).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace platform {

inline constexpr const char* kTabletInputServices[] = {"TabletInputService", "Tablet PC Input Service",
                                                       "TextInputManagementService"};
bool IsTabletInputService(const std::string& name);

// The uinput device node: /dev/uinput below the system root.
std::filesystem::path UinputPath();

struct UinputState {
  bool exists = false;    // the node is there: the service exists
  bool writable = false;  // this user opened it for writing: the service runs
  std::string problem;    // why it is not writable; empty when it is
};
UinputState CheckUinput();

// udev's rule folders below the system root, the one that wins first.
std::vector<std::filesystem::path> UdevRuleDirs();
// The installed copy of the rule `name` (the first folder holding it); empty
// when no folder holds it.
std::filesystem::path FindUdevRule(const std::string& name);

struct VirtualHidState {
  std::filesystem::path rule;  // empty when the rule is not installed
  UinputState uinput;
  bool Present() const { return !rule.empty() && uinput.writable; }
};
VirtualHidState CheckVirtualHid(const std::string& ruleName);

// After the superuser installed the rule: udev reads its rules again and
// replays the devices of the misc (uinput), hidraw and usb subsystems, so the
// access the rule gives holds at once. udevadm comes from $PATH; each step is
// waited for (kUdevadmWaitMs at most). An error names the step that failed.
inline constexpr uint32_t kUdevadmWaitMs = 10000;
Result<void> ReloadUdevRules();

}  // namespace platform
