#include "penpanel/net/update_info.h"

#include "penpanel/base/app_dirs.h"
#include "penpanel/base/app_lists.h"
#include "penpanel/base/json_file.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/sys_services.h"
#include "penpanel/net/server_proxy.h"

#include <json/value.h>

#include <cmath>
#include <limits>
#include <optional>

namespace penpanel {

namespace {

// Text of a member: numbers and booleans written out, null empty; other kinds do not convert.
std::optional<QString> TextOf(const Json::Value& v) {
  if (v.isNull()) return QString();
  if (v.isString() || v.isBool() || v.isInt64() || v.isUInt64() || v.isDouble())
    return QString::fromStdString(v.asString());
  return std::nullopt;
}

std::optional<int32_t> IntOf(const Json::Value& v) {
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  if (v.isNull()) return 0;
  if (v.isBool()) return v.asBool() ? 1 : 0;
  if (v.isIntegral()) {
    if (v.isInt64() && v.asInt64() >= lo && v.asInt64() <= hi) return static_cast<int32_t>(v.asInt64());
    return std::nullopt;
  }
  if (v.isDouble()) {
    const double d = std::trunc(v.asDouble());
    if (std::isfinite(d) && d >= lo && d <= hi) return static_cast<int32_t>(d);
  }
  return std::nullopt;
}

// The texts of an array member; an absent or non-array member gives none.
std::optional<QStringList> TextsOf(const Json::Value& root, const char* key) {
  QStringList out;
  const Json::Value& v = root[key];
  if (!v.isArray()) return out;
  for (const Json::Value& element : v) {
    auto text = TextOf(element);
    if (!text) return std::nullopt;
    out.push_back(*text);
  }
  return out;
}

int CompareParts(const std::array<int32_t, 4>& a, const std::array<int32_t, 4>& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

}  // namespace

std::array<int32_t, 4> ParseVersion(const QString& text) {
  std::array<int32_t, 4> parts{0, 0, 0, 0};
  const QStringList fields = text.split('.');
  for (int i = 0; i < fields.size() && i < 4; ++i) {
    bool ok = false;
    const int value = fields[i].trimmed().toInt(&ok);
    parts[i] = ok ? value : 0;
  }
  return parts;
}

int CompareVersions(const sUpdateInfo& info, const QString& currentVersion) {
  if (currentVersion.isEmpty()) return UPDATE_TYPE_NOT_NEED;
  const auto current = ParseVersion(currentVersion);
  const auto newest = ParseVersion(info.strVersion);
  const auto lowest = ParseVersion(info.strLowestVersion);
  if (CompareParts(newest, current) > 0)
    return CompareParts(current, lowest) < 0 ? UPDATE_TYPE_FORCE : UPDATE_TYPE_NORMAL;
  return UPDATE_TYPE_NOT_NEED;
}

bool ParseUpdateInfo(const QByteArray& reply, sUpdateInfo& info) {
  Json::Value root;
  if (!ParseJsonText(reply, root, kJsonUtf8) || !root.isObject()) return false;
  if (!root.isMember("Version") || !root.isMember("SetupPackURL")) return false;
  auto version = TextOf(root["Version"]);
  auto lowest = TextOf(root["LowestVersion"]);
  auto url = TextOf(root["SetupPackURL"]);
  auto describe = TextsOf(root, "UpdateDescribeList");
  auto valid = TextsOf(root, "ValidRegion");
  auto invalid = TextsOf(root, "InvalidRegion");
  auto size = IntOf(root["SetupPackSize"]);
  auto type = IntOf(root["UpdateType"]);
  if (!version || !lowest || !url || !describe || !valid || !invalid || !size || !type) return false;
  info.strVersion = *version;
  info.strLowestVersion = *lowest;
  info.strSetupPackURL = *url;
  info.lstDescribe = *describe;
  info.setValidRegion = std::set<QString>(valid->begin(), valid->end());
  info.setInvalidRegion = std::set<QString>(invalid->begin(), invalid->end());
  info.nSetupPackSize = *size;
  info.nUpdateType = *type;
  return true;
}

const char* UpdateTypeName(int type) {
  switch (type) {
    case UPDATE_TYPE_NORMAL: return "UPDATE_TYPE_NORMAL";
    case UPDATE_TYPE_FORCE: return "UPDATE_TYPE_FORCE";
    default: return "UPDATE_TYPE_NOT_NEED";
  }
}

int CheckUpdateType(sUpdateInfo& info, QString& currentVersion, bool* listRead) {
  const bool read = ZServerProxy::GetInstance()->GetLatestVersionInfo(info);
  if (listRead) *listRead = read;
  if (!read) return UPDATE_TYPE_NOT_NEED;
  const QString appPath = GetAppFilePath();
  TheLogFile().WriteLog(QString::fromUtf8("获取当前版本：") + appPath);
  currentVersion = GetFileVersionString(appPath, true);
  TheLogFile().WriteLog(QString::fromUtf8("当前版本：") + currentVersion);
  int type = CompareVersions(info, currentVersion);
  TheLogFile().WriteLog(QString::fromUtf8("更新类型：") + UpdateTypeName(type));
  if (IsEnableAppUpdateTest()) {
    const QString testUrl = GetTestFileUrl();
    if (!testUrl.isEmpty()) info.strSetupPackURL = testUrl;
    type = UPDATE_TYPE_NORMAL;
  }
  return type;
}

}  // namespace penpanel
