#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/linux/linux_desktop.h"
#include "platform/system/tablet_input.h"

namespace platform {
namespace {

// The kernel keeps 15 characters of a process name (TASK_COMM_LEN - 1).
constexpr size_t kCommLength = 15;

bool IsPidName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

class ProcServiceState final : public IServiceState {
 public:
  bool IsRunning(const std::string& name) override {
    if (IsTabletInputService(name)) return CheckUinput().writable;
    if (name.empty()) return false;
    const std::string wanted = name.substr(0, kCommLength);
    std::error_code ec;
    // Processes come and go during the scan: errors end it, never throw.
    for (std::filesystem::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
      if (!IsPidName(it->path().filename().string())) continue;
      std::ifstream in(it->path() / "comm");
      std::string comm;
      if (std::getline(in, comm) && comm == wanted) return true;
    }
    return false;
  }

  bool Exists(const std::string& name) override {
    if (IsTabletInputService(name)) return CheckUinput().exists;
    return IsRunning(name);
  }
};

}  // namespace

std::unique_ptr<IServiceState> CreateProcServiceState() { return std::make_unique<ProcServiceState>(); }

}  // namespace platform
