#include "InstallUpdateUninstall/common/suite_config.h"

#include <mutex>
#include <optional>

#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "foundation/buffer.h"
#include "foundation/identity.h"
#include "foundation/sys_helpers.h"
#include "foundation/text_convert.h"
#include "foundation/setting_file.h"
#include "platform/core/atomic_file.h"
#include "platform/core/json_util.h"
#include "platform/core/trusted_folder.h"

#include <json/writer.h>

#include <filesystem>

namespace tools {
namespace json = platform::json;

namespace {

std::mutex g_Lock;  // guards both values below
Json::Value g_Config;
std::optional<std::string> g_DataDir;

std::string Text(const char* key) {
  std::lock_guard lock(g_Lock);
  return json::GetString(g_Config, key);
}

bool FolderExists(const std::string& path) { return !path.empty() && foundation::ZPath::IsFolderExist(path); }

}  // namespace

void DropDataDirCache() {
  std::lock_guard lock(g_Lock);
  g_DataDir.reset();
}

bool LoadSuiteConfig(const std::string& module, int resourceId, const std::string& programDir) {
  Json::Value config;
  foundation::ZBuffer resource;
  bool loaded = LoadResourceToBuffer(module, kConfigResourceType, resourceId, resource) == 1 &&
                foundation::ParseJsonText(resource.View(), config, foundation::kJsonTextUtf8);
  if (!loaded) {
    std::string dir = programDir.empty() ? foundation::GetExeDir() : programDir;
    loaded = foundation::ReadJsonFile(dir + "/" + kConfigFileName, config, foundation::kJsonTextUtf8);
  }
  if (!loaded) return false;
  SetSuiteConfig(config);
  return true;
}

void SetSuiteConfig(const Json::Value& config) {
  std::lock_guard lock(g_Lock);
  g_Config = config;
  g_DataDir.reset();
}

const Json::Value& SuiteConfig() {
  std::lock_guard lock(g_Lock);
  return g_Config;
}

std::string GetBrandName() { return Text("BrandName"); }
std::string GetProjectName() { return Text("ProjectName"); }
std::string GetRegDisplayVersion() { return Text("RegDisplayVersion"); }
std::string GetPublisher() { return Text("Publisher"); }
std::string GetDisplayName() { return Text("DisplayName"); }
std::string GetMailCfgAppName() { return Text("Mail_CfgApp"); }
std::string GetWndMarkName() { return GetBrandName() + kWndMarkSuffix; }
std::string GetMainExeName() { return foundation::ToLowerAscii(GetProjectName()); }

uint64_t GetWndMarkValue() {
  std::lock_guard lock(g_Lock);
  const Json::Value& value = json::Member(g_Config, "WndMarkValue");
  return json::IsIntegral(value) ? static_cast<uint64_t>(json::AsInt64(value)) : foundation::kSuiteMarker;
}

bool IsKeyboardMode() {
  std::lock_guard lock(g_Lock);
  const Json::Value& mode = json::Member(g_Config, "KeyboardMode");
  return mode.isInt() && mode.asInt() == 1;
}

std::string CheckSuiteNames() {
  // These names become folder names, file names and registry key names: an
  // empty or path-like one would point the removal at someone else's files.
  for (const char* key : {"ProjectName", "DisplayName", "BrandName"}) {
    std::string value = Text(key);
    std::string_view trimmed = foundation::TrimBlanks(value);
    if (trimmed.empty()) return std::string("the configuration names no ") + key;
    if (trimmed != value || value == "." || value == ".." ||
        value.find_first_of("/\\") != std::string::npos || value.find('\0') != std::string::npos) {
      return std::string("the configuration's ") + key + " is not a plain name";
    }
  }
  return {};
}

std::string GetDataDir() {
  {
    std::lock_guard lock(g_Lock);
    if (g_DataDir) return *g_DataDir;
  }
  // Never this program's own folder: an installer lying in a shared folder
  // would keep (and clear) the user's settings where others can reach them.
  std::string local(foundation::TrimBlanks(GetLocalAppDataDir()));
  std::string base = local;
  if (!FolderExists(base)) base = ZSys::GetDocumentsPath();
  if (!FolderExists(base)) base = local;
  std::string dir = base + "/" + GetBrandName() + "/data";
  std::lock_guard lock(g_Lock);
  if (!g_DataDir) g_DataDir = dir;
  return *g_DataDir;
}

namespace {

constexpr mode_t kDataFolderMode = 0700;

}  // namespace

std::string UserSettingFile() { return GetDataDir() + "/" + foundation::setting_file::kFileName; }

bool LoadUserSetting(const std::filesystem::path& file, Json::Value& out) {
  out = Json::Value(Json::objectValue);
  platform::Result<platform::TrustedFolder> folder = platform::TrustedFolder::Open(file.parent_path());
  if (!folder) return false;
  platform::Result<std::string> text = folder->ReadFile(file.filename().string());
  Json::Value read;
  if (!text || !foundation::ParseJsonText(*text, read, foundation::kJsonTextUtf8) || !read.isObject()) return false;
  out = read;
  return true;
}

std::string SaveUserSetting(const std::filesystem::path& file, const Json::Value& setting) {
  platform::Result<platform::TrustedFolder> folder = platform::TrustedFolder::Make(file.parent_path(), kDataFolderMode);
  if (!folder) return folder.error().Text();
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "\t";
  auto out = platform::AtomicFile::Create(folder->Path() / file.filename(), kSettingFileMode);
  if (!out) return out.error().Text();
  if (auto written = (*out)->Write(Json::writeString(writer, setting)); !written) return written.error().Text();
  if (auto committed = (*out)->Commit(); !committed) return committed.error().Text();
  return {};
}

}  // namespace tools
