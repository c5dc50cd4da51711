#pragma once
// The suite configuration of the tool programs: one JSON object naming the
// suite (brand word, program folder and executable, display name, publisher,
// version of the uninstall entry) and the keyboard product switch. Loaded once
// at start-up, read through the getters; the per-user data folder is built
// from the brand word.

#include <json/value.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace tools {

inline constexpr const char* kConfigResourceType = "JSON_APPCFG";
inline constexpr const char* kConfigFileName = "ProjectController.json";
inline constexpr const char* kWndMarkSuffix = "WndMark";

// First success wins: the resource kConfigResourceType/`resourceId` of
// `module` (an executable; empty = this program), then kConfigFileName in
// `programDir` (empty = this program's folder). False leaves the
// configuration null.
bool LoadSuiteConfig(const std::string& module, int resourceId, const std::string& programDir = {});
// Sets the configuration directly (a program that carries it otherwise).
void SetSuiteConfig(const Json::Value& config);
const Json::Value& SuiteConfig();

// The key's text; empty when missing, not a text or not loaded.
std::string GetBrandName();
std::string GetProjectName();
std::string GetRegDisplayVersion();
std::string GetPublisher();
std::string GetDisplayName();
std::string GetMailCfgAppName();
std::string GetWndMarkName();
// The settings application's executable file name: ProjectName lower-cased
// (the suite's programs have lower-case names).
std::string GetMainExeName();
// "WndMarkValue" when it is an integer, else the suite's marker value.
uint64_t GetWndMarkValue();
// "KeyboardMode" is the integer 1.
bool IsKeyboardMode();

// Empty when the names the programs build paths and registry keys from
// (ProjectName, DisplayName, BrandName) are usable; else why not. The
// programs refuse to install or remove anything otherwise.
std::string CheckSuiteNames();

// The per-user data folder: base/<BrandName>/data, base being the local
// application-data folder, else the documents folder when only that exists.
// Computed once per system paths.
std::string GetDataDir();

// Setting.json of the data folder.
std::string UserSettingFile();
// The settings file `file`, read and replaced only in a folder no other user
// controls (platform/core/trusted_folder.h), never through a link. Load:
// false (and an empty object) when missing, unreadable or refused.
bool LoadUserSetting(const std::filesystem::path& file, Json::Value& out);
// Replaces it whole, making its folder when missing; empty, or why not.
std::string SaveUserSetting(const std::filesystem::path& file, const Json::Value& setting);
inline constexpr unsigned kSettingFileMode = 0644;

}  // namespace tools
