#include "InstallUpdateUninstall/common/folder_guard.h"

#include <cerrno>
#include <filesystem>

#include "InstallUpdateUninstall/common/system_paths.h"
#include "platform/core/trusted_folder.h"

namespace tools {
namespace fs = std::filesystem;

namespace {

fs::path Normal(const std::string& text) {
  fs::path p = fs::path(text).lexically_normal();
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  return p;
}

// A folder that holds other people's things: never the target of a removal.
bool IsProtected(const fs::path& p) {
  if (p.empty() || p == p.root_path() || p.parent_path() == p.root_path()) return true;
  const SystemPaths& paths = Paths();
  for (const fs::path& known : {paths.root, paths.home, paths.localAppData, paths.appData, paths.documents,
                                paths.desktop, paths.commonPrograms, paths.autostart, paths.windowsDir,
                                paths.temp, paths.stateDir, paths.installBase}) {
    if (!known.empty() && Normal(known.string()) == p) return true;
  }
  return p.parent_path() == fs::path("/home");
}

}  // namespace

std::string CheckRemovableProgramFolder(const std::string& folder, const std::string& projectName) {
  if (projectName.empty()) return "no project name to check the program folder against";
  fs::path p = Normal(folder);
  if (folder.empty() || !p.is_absolute()) return "the program folder \"" + folder + "\" is not an absolute path";
  if (IsProtected(p)) return "refusing to remove \"" + folder + "\": a root, home or system folder";
  if (p.filename() != projectName) return "refusing to remove \"" + folder + "\": it is not a " + projectName + " folder";
  return {};
}

std::string CheckRemovableDataFolder(const std::string& folder, const std::string& brandName) {
  if (brandName.empty()) return "no brand name to check the data folder against";
  fs::path p = Normal(folder);
  if (folder.empty() || !p.is_absolute()) return "the data folder \"" + folder + "\" is not an absolute path";
  if (p.filename() != "data" || p.parent_path().filename() != brandName) {
    return "refusing to remove \"" + folder + "\": it is not a " + brandName + "/data folder";
  }
  fs::path base = p.parent_path().parent_path();
  if (base.empty() || base == p.root_path()) {
    return "refusing to remove \"" + folder + "\": it lies at the top of the file system";
  }
  // The text is not enough: a link on the way could lead anywhere.
  platform::Result<platform::TrustedFolder> brand = platform::TrustedFolder::Open(p.parent_path());
  if (!brand && brand.error().code != ENOENT) {
    return "refusing to remove \"" + folder + "\": " + brand.error().Text();
  }
  return {};
}

}  // namespace tools
