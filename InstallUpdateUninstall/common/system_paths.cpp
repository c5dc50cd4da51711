#include "InstallUpdateUninstall/common/system_paths.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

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

SystemPaths RealPaths(bool systemWide) {
  SystemPaths p;
  p.systemWide = systemWide;
  p.home = Or(EnvPath("HOME"), "/root");
  p.localAppData = Or(EnvPath("XDG_DATA_HOME"), p.home / ".local/share");
  p.appData = Or(EnvPath("XDG_CONFIG_HOME"), p.home / ".config");
  p.documents = p.home / "Documents";
  p.desktop = p.home / "Desktop";
  p.temp = Or(EnvPath("TMPDIR"), "/tmp");
  if (systemWide) {
    p.commonPrograms = "/usr/share/applications";
    p.autostart = "/etc/xdg/autostart";
    p.stateDir = "/var/lib/pensuite";
    p.installBase = "/opt";
  } else {
    p.commonPrograms = p.localAppData / "applications";
    p.autostart = p.appData / "autostart";
    p.stateDir = p.appData / "pensuite";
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
  p.desktop = p.home / "Desktop";
  p.temp = root / "tmp";
  if (systemWide) {
    p.commonPrograms = root / "usr/share/applications";
    p.autostart = root / "etc/xdg/autostart";
    p.stateDir = root / "var/lib/pensuite";
    p.installBase = root / "opt";
  } else {
    p.commonPrograms = p.localAppData / "applications";
    p.autostart = p.appData / "autostart";
    p.stateDir = p.appData / "pensuite";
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
