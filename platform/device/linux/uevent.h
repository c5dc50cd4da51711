#pragma once
// Kernel uevents as NETLINK_KOBJECT_UEVENT delivers them:
// "add@/devices/...\0ACTION=add\0DEVPATH=/devices/...\0SUBSYSTEM=hidraw\0...".

#include <cstddef>
#include <map>
#include <string>

namespace platform::linuxdev {

struct Uevent {
  std::string action;     // "add", "remove", "bind" ...
  std::string devpath;    // below /sys
  std::string subsystem;
  std::map<std::string, std::string> vars;
  std::string Var(const std::string& key) const;
};

// False for anything that is not a kernel uevent (libudev's own messages
// included) or lacks ACTION, DEVPATH or SUBSYSTEM.
bool ParseUevent(const char* data, size_t size, Uevent& out);

}  // namespace platform::linuxdev
