#include "platform/system/tablet_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/core/result.h"
#include "platform/core/system_root.h"
#include "platform/system/process.h"

namespace platform {
namespace fs = std::filesystem;

bool IsTabletInputService(const std::string& name) {
  for (const char* service : kTabletInputServices)
    if (name == service) return true;
  return false;
}

fs::path UinputPath() { return BelowRoot(SystemRoot(), "/dev/uinput"); }

UinputState CheckUinput() {
  UinputState state;
  const fs::path path = UinputPath();
  std::error_code ec;
  state.exists = fs::exists(path, ec);
  // Opening says what access() cannot: the superuser passes access() for any
  // node, and a node with no driver behind it does not open.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    state.problem = LastSysError(path.string()).Text();
    return state;
  }
  ::close(fd);
  state.writable = true;
  return state;
}

std::vector<fs::path> UdevRuleDirs() {
  const fs::path root = SystemRoot();
  std::vector<fs::path> dirs;
  for (const char* dir : {"/etc/udev/rules.d", "/run/udev/rules.d", "/usr/lib/udev/rules.d", "/lib/udev/rules.d"})
    dirs.push_back(BelowRoot(root, dir));
  return dirs;
}

fs::path FindUdevRule(const std::string& name) {
  for (const fs::path& dir : UdevRuleDirs()) {
    std::error_code ec;
    if (fs::is_regular_file(dir / name, ec)) return dir / name;
  }
  return {};
}

VirtualHidState CheckVirtualHid(const std::string& ruleName) {
  VirtualHidState state;
  state.rule = FindUdevRule(ruleName);
  state.uinput = CheckUinput();
  return state;
}

namespace {

Result<void> RunUdevadm(const fs::path& udevadm, const std::vector<std::string>& args) {
  std::string step = "udevadm";
  for (const std::string& a : args) step += " " + a;
  Result<int> pid = SpawnDetached(udevadm, args);
  if (!pid) return SysError{pid.error().code, step};
  int status = 0;
  if (!WaitStartedChild(*pid, kUdevadmWaitMs, &status)) return SysError{ETIMEDOUT, step};
  if (status != 0) return SysError{EIO, step + ": exit status " + std::to_string(status)};
  return {};
}

}  // namespace

Result<void> ReloadUdevRules() {
  const fs::path udevadm = FindProgramOnPath("udevadm");
  if (udevadm.empty()) return SysError{ENOENT, "udevadm"};
  if (auto done = RunUdevadm(udevadm, {"control", "--reload"}); !done) return done;
  return RunUdevadm(udevadm, {"trigger", "--subsystem-match=misc", "--subsystem-match=hidraw",
                              "--subsystem-match=usb"});
}

}  // namespace platform
