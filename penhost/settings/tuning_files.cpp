#include "penhost/settings/tuning_files.h"

#include "foundation/json_helpers.h"
#include "foundation/sys_helpers.h"
#include "penhost/settings/path_text.h"

#include <algorithm>

namespace penhost::settings {

namespace fj = foundation::json;

namespace {

bool Flag(const Json::Value& root, const char* key) {
  const Json::Value& v = fj::Member(root, key);
  return (v.isBool() || v.isNumeric()) && fj::AsBool(v);
}

// Trimmed, lower-cased strings of an array; an empty entry would match every
// application, so it is left out.
std::vector<std::string> NameList(const Json::Value& arr) {
  std::vector<std::string> names;
  if (!arr.isArray()) return names;
  for (Json::ArrayIndex i = 0; i < arr.size(); ++i) {
    if (!arr[i].isString()) continue;
    std::string name = foundation::ToLowerAscii(TrimBlanks(arr[i].asString()));
    if (!name.empty()) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace

ZWintabMapMode ParseWintabMapMode(const Json::Value& root) {
  ZWintabMapMode m;
  m.b16KTo8K = Flag(root, "16KTo8K");
  m.TimeScanBle = Flag(root, "TimeScanBle");
  m.TimeScanHID = Flag(root, "TimeScanHID");
  m.NeedSetCursorPos = NameList(fj::Member(root, "NeedSetCursorPos"));
  return m;
}

ZWintabMapMode LoadWintabMapModeIni(const std::filesystem::path& programDir) {
  Json::Value root;
  if (!foundation::ReadJsonFile((programDir / kWintabMapModeFile).string(), root, foundation::kJsonTextUtf8)) return {};
  return ParseWintabMapMode(root);
}

bool IsNeedSetCursorPosPath(const std::vector<std::string>& list, std::string_view appPath,
                            bool rightButtonHeld) {
  std::string path = foundation::ToLowerAscii(appPath);
  std::erase(path, ' ');
  if (path.find(kDrawboardPdfName) != std::string::npos) return rightButtonHeld;
  return std::any_of(list.begin(), list.end(), [&](const std::string& entry) {
    return !entry.empty() && path.find(entry) != std::string::npos;
  });
}

ZWinInkDisabledApps::ZWinInkDisabledApps(std::filesystem::path file) : m_File(std::move(file)) {}

bool ZWinInkDisabledApps::IsWinInkDisabledApp(std::string_view fileTitle) {
  std::call_once(m_Read, [this] {
    Json::Value root;
    if (!foundation::ReadJsonFile(m_File.string(), root, foundation::kJsonTextUtf8) || !root.isObject()) return;
    if (!root.isMember("Using") || !root.isMember("Apps") || !Flag(root, "Using")) return;
    for (std::string& name : NameList(root["Apps"])) m_Apps.insert(std::move(name));
  });
  return m_Apps.count(std::string(fileTitle)) != 0;
}

}  // namespace penhost::settings
