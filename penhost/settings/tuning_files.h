#pragma once
// The two tuning files in the program folder: WintabMapMode.ini (JSON despite
// its name) and DisableWinInk.cfg. A missing or malformed file leaves every
// value at its default. The Wintab server reads its own application lists of
// WintabMapMode.ini (wintab/app_rules.h); the pen-data window size is the
// settings application's.

#include <json/value.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace penhost::settings {

inline constexpr const char* kWintabMapModeFile = "WintabMapMode.ini";
inline constexpr const char* kDisableWinInkFile = "DisableWinInk.cfg";
// An application whose path holds this (lower-cased, blanks removed) follows the right-button hold.
inline constexpr const char* kDrawboardPdfName = "drawboardpdf";

struct ZWintabMapMode {
  bool b16KTo8K = false;  // "16KTo8K"
  bool TimeScanBle = false;
  bool TimeScanHID = false;
  std::vector<std::string> NeedSetCursorPos;  // trimmed, lower-cased
};

ZWintabMapMode ParseWintabMapMode(const Json::Value& root);
// Reads programDir/WintabMapMode.ini.
ZWintabMapMode LoadWintabMapModeIni(const std::filesystem::path& programDir);

// Whether an extra cursor move follows the output for the application at
// `appPath` (ZUser::IsNeedSetCursorPosApp).
bool IsNeedSetCursorPosPath(const std::vector<std::string>& list, std::string_view appPath,
                            bool rightButtonHeld);

// DisableWinInk.cfg, read once on the first question.
class ZWinInkDisabledApps {
 public:
  explicit ZWinInkDisabledApps(std::filesystem::path file);
  // `fileTitle` is the lower-cased file title of the application.
  bool IsWinInkDisabledApp(std::string_view fileTitle);

 private:
  const std::filesystem::path m_File;
  std::once_flag m_Read;
  std::set<std::string> m_Apps;  // written once under m_Read
};

}  // namespace penhost::settings
