#include "pencheck/checks/photoshop.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "foundation/log_file.h"
#include "foundation/text_convert.h"

namespace pencheck {
namespace fs = std::filesystem;

namespace {

constexpr const char* kAdobeFolder = "Adobe";
constexpr const char* kPhotoshopPrefix = "adobephotoshop";
constexpr const char* kSettingsSuffix = " Settings";

using foundation::Log;

// The file emptied or made, and the configuration written; a link is not followed.
void WriteConfig(const fs::path& file) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    Log("cannot write " + file.string());
    return;
  }
  constexpr size_t kSize = sizeof(kPhotoshopWintabConfig) - 1;
  if (::write(fd, kPhotoshopWintabConfig, kSize) != static_cast<ssize_t>(kSize)) Log("short write to " + file.string());
  ::close(fd);
}

}  // namespace

std::string ListSubFolders(const std::string& folder, std::vector<std::string>& names) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return ec.message();
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    std::error_code sec;
    // a link to a folder is listed as the folder it names, as a junction would be
    if (it->is_directory(sec)) names.push_back(it->path().filename().string());
  }
  if (ec) return ec.message();
  return tools::kSuccess;
}

bool IsPhotoshopFolderName(const std::string& name) {
  std::string key;
  for (char c : name) {
    if (c != ' ') key += c;
  }
  return foundation::ToLowerAscii(key).rfind(kPhotoshopPrefix, 0) == 0;
}

std::vector<std::string> PhotoshopSettingsFolders() {
  const fs::path adobe = fs::path(tools::ZSys::GetAppDataPath()) / kAdobeFolder;
  std::vector<std::string> names;
  ListSubFolders(adobe.string(), names);
  std::vector<std::string> out;
  for (const std::string& n : names) {
    if (IsPhotoshopFolderName(n)) out.push_back((adobe / n / (n + kSettingsSuffix)).string());
  }
  return out;
}

void SetPhotoshopWintab(int useWintab) {
  for (const std::string& folder : PhotoshopSettingsFolders()) {
    const fs::path file = fs::path(folder) / kPhotoshopConfigName;
    if (useWintab == 1) {
      if (tools::CreateFolderTree(folder)) WriteConfig(file);
    } else {
      tools::DeleteOneFile(file.string());
    }
  }
}

}  // namespace pencheck
