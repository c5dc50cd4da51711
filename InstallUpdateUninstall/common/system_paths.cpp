#include "InstallUpdateUninstall/common/system_paths.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/core/file_io.h"
#include "platform/core/system_root.h"
#include "platform/system/process.h"

namespace tools {
namespace fs = std::filesystem;

namespace {

fs::path EnvPath(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0' || value[0] != '/') return {};
  return fs::path(value);
}

fs::path Or(const fs::path& first, const fs::path& second) { return first.empty() ? second : first; }

constexpr uint64_t kMaxUserDirsFile = 64 * 1024;

// XDG_DESKTOP_DIR of the user's user-dirs.dirs: "$HOME/..." below the home,
// or an absolute path (below the root of a rooted tree); ~/Desktop when the
// file or the line is missing or holds anything else. The last line counts, as
// when the file is sourced. The superuser reads only a file of its own.
fs::path DesktopDir(const SystemPaths& p) {
  const fs::path file = p.appData / "user-dirs.dirs";
  const platform::Result<std::string> text =
      p.systemWide ? platform::ReadOwnFile(file, kMaxUserDirsFile) : platform::ReadWholeFile(file, kMaxUserDirsFile);
  fs::path found = p.home / "Desktop";
  if (!text) return found;
  constexpr std::string_view kKey = "XDG_DESKTOP_DIR=\"";
  constexpr std::string_view kHome = "$HOME";
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, kKey.size(), kKey) != 0) continue;
    std::string value;
    size_t i = start + kKey.size();
    for (; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      value += line[i];
    }
    if (i == line.size()) continue;  // no closing quote
    if (value.compare(0, kHome.size(), kHome) == 0 && (value.size() == kHome.size() || value[kHome.size()] == '/')) {
      std::string rest = value.substr(kHome.size());
      rest.erase(0, rest.find_first_not_of('/'));
      found = rest.empty() ? p.home : (p.home / rest).lexically_normal();
    } else if (!value.empty() && value[0] == '/') {
      found = (p.root.empty() ? fs::path(value) : p.root / value.substr(1)).lexically_normal();
    }
  }
  return found;
}

SystemPaths RealPaths(bool systemWide) {
  SystemPaths p;
  p.systemWide = systemWide;
  p.home = Or(EnvPath("HOME"), "/root");
  p.localAppData = Or(EnvPath("XDG_DATA_HOME"), p.home / ".local/share");
  p.appData = Or(EnvPath("XDG_CONFIG_HOME"), p.home / ".config");
  p.documents = p.home / "Documents";
  p.desktop = DesktopDir(p);
  p.temp = Or(EnvPath("TMPDIR"), "/tmp");
  p.machineStateDir = "/var/lib/pensuite";
  p.userStateDir = p.appData / "pensuite";
  if (systemWide) {
    p.commonPrograms = "/usr/share/applications";
    p.autostart = "/etc/xdg/autostart";
    p.stateDir = p.machineStateDir;
    p.installBase = "/opt";
  } else {
    p.commonPrograms = p.localAppData / "applications";
    p.autostart = p.appData / "autostart";
    p.stateDir = p.userStateDir;
    p.installBase = p.localAppData;
  }
  p.windowsDir = platform::WindowsDir({}, systemWide, p.home);
  p.udevRules = "/etc/udev/rules.d";
  return p;
}

// The same tree below `root`: the user's home is root/home.
SystemPaths RootedPaths(const fs::path& root, bool systemWide) {
  SystemPaths p;
  p.root = root;
  p.systemWide = systemWide;
  p.home = root / "home";
  p.localAppData = p.home / ".local/share";
  p.appData = p.home / ".config";
  p.documents = p.home / "Documents";
  p.desktop = DesktopDir(p);
  p.temp = root / "tmp";
  p.machineStateDir = root / "var/lib/pensuite";
  p.userStateDir = p.appData / "pensuite";
  if (systemWide) {
    p.commonPrograms = root / "usr/share/applications";
    p.autostart = root / "etc/xdg/autostart";
    p.stateDir = p.machineStateDir;
    p.installBase = root / "opt";
  } else {
    p.commonPrograms = p.localAppData / "applications";
    p.autostart = p.appData / "autostart";
    p.stateDir = p.userStateDir;
    p.installBase = p.localAppData;
  }
  p.windowsDir = platform::WindowsDir(root, systemWide, p.home);
  p.udevRules = root / "etc/udev/rules.d";
  return p;
}

std::mutex g_Lock;
std::shared_ptr<const SystemPaths> g_Paths;
// Replaced paths stay alive: a caller may still hold a reference.
std::vector<std::shared_ptr<const SystemPaths>> g_Retired;

}  // namespace

void DropDataDirCache();  // suite_config.cpp

SystemPaths MakeSystemPaths(const fs::path& root, bool systemWide) {
  return root.empty() ? RealPaths(systemWide) : RootedPaths(root, systemWide);
}

SystemPaths SystemPathsFromEnvironment() {
  return MakeSystemPaths(EnvPath(kSystemRootVariable), platform::IsRunAsAdmin());
}

const SystemPaths& Paths() {
  std::lock_guard lock(g_Lock);
  if (!g_Paths) g_Paths = std::make_shared<const SystemPaths>(SystemPathsFromEnvironment());
  return *g_Paths;
}

void InstallSystemPaths(SystemPaths paths) {
  {
    std::lock_guard lock(g_Lock);
    if (g_Paths) g_Retired.push_back(g_Paths);
    g_Paths = std::make_shared<const SystemPaths>(std::move(paths));
  }
  DropDataDirCache();
}

}  // namespace tools
