#include "penhost/keys/desktop_key_shell.h"

#include <array>
#include <cerrno>
#include <string_view>
#include <system_error>

#include "foundation/desktop_helpers.h"
#include "foundation/process_helpers.h"
#include "foundation/text_convert.h"
#include "penhost/keys/open_rules.h"
#include "platform/core/environment.h"
#include "platform/system/clipboard.h"

namespace penhost::keys {
namespace fs = std::filesystem;
namespace {

struct Command {
  const char* program;
  const char* arg;  // null: none
};

// The desktop's opener for files and addresses, by its usual places.
constexpr std::array<const char*, 2> kOpeners = {"/usr/bin/xdg-open", "/usr/local/bin/xdg-open"};
constexpr std::array<Command, 2> kLockCommands = {
    Command{"/usr/bin/loginctl", "lock-session"}, Command{"/usr/bin/xdg-screensaver", "lock"}};
constexpr std::array<const char*, 6> kTaskManagers = {
    "/usr/bin/gnome-system-monitor", "/usr/bin/plasma-systemmonitor", "/usr/bin/ksysguard",
    "/usr/bin/xfce4-taskmanager",    "/usr/bin/mate-system-monitor",  "/usr/bin/lxtask"};
constexpr std::string_view kWebScheme = "http://";

bool IsExecutableFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  const fs::perms p = fs::status(path, ec).permissions();
  return !ec && (p & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) != fs::perms::none;
}

bool Exists(const char* path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool Start(const char* program, std::vector<std::string> args) {
  return Exists(program) && foundation::StartProcess(program, args);
}

class DesktopKeyShell final : public IKeyShell {
 public:
  explicit DesktopKeyShell(platform::IClipboard& clipboard) : m_Clipboard(clipboard) {}

  bool OpenWithShell(const std::string& target) override {
    // The opener would read a leading dash as one of its own options.
    if (target.empty() || target.front() == '-') return false;
    if (IsExecutableFile(target)) return foundation::RunProgram(foundation::kShowNormal, false, target, {});
    std::string what = target;
    // A bare "www." address is a web address to the desktop only with its scheme.
    std::error_code ec;
    if (foundation::ToLowerAscii(target).starts_with(kWwwPrefix) && !fs::exists(target, ec)) {
      what = std::string(kWebScheme) + target;
    }
    for (const char* opener : kOpeners) {
      if (Exists(opener)) return foundation::StartProcess(opener, {what});
    }
    return false;
  }

  bool LockSession() override {
    for (const Command& c : kLockCommands) {
      if (Start(c.program, {c.arg})) return true;
    }
    return false;
  }

  bool OpenTaskManager() override {
    for (const char* program : kTaskManagers) {
      if (Start(program, {})) return true;
    }
    return false;
  }

  bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                    int& error) override {
    error = 0;
    if (program.empty()) {
      error = ENOENT;
      return false;
    }
    return foundation::StartProcess(program, args, &error);
  }

  bool SetClipboardText(const std::string& text) override { return m_Clipboard.SetText(text).ok(); }

 private:
  platform::IClipboard& m_Clipboard;
};

}  // namespace

std::unique_ptr<IKeyShell> CreateDesktopKeyShell(platform::IClipboard& clipboard) {
  return std::make_unique<DesktopKeyShell>(clipboard);
}

std::unique_ptr<IKeyShell> CreateKeyShell(const platform::Environment& env, platform::IClipboard& clipboard) {
  if (env.simDir) return CreateSimKeyShell(*env.simDir, clipboard);
  return CreateDesktopKeyShell(clipboard);
}

}  // namespace penhost::keys
