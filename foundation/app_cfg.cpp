#include "foundation/app_cfg.h"

#include <utility>

#include "foundation/buffer.h"
#include "foundation/identity.h"
#include "foundation/json_helpers.h"
#include "foundation/sys_helpers.h"
#include "foundation/text_convert.h"
#include "foundation/zip_entry.h"
#include "platform/core/environment.h"

namespace foundation {

void ZAppCfg::Load() { Load(platform::ExecutableDir()); }

void ZAppCfg::Load(const std::filesystem::path& programDir) {
  Json::Value value;
  ZBuffer buffer;
  // A failed read or parse leaves `value` null.
  if (ReadZipEntry(programDir / kResPackName, kAppCfgEntry, buffer))
    ParseJsonText(buffer.View(), value, kJsonTextUtf8);
  Apply(std::move(value));
}

void ZAppCfg::Apply(Json::Value value) {
  bool inject = json::GetBool(value, "EnableInject", false);
  {
    std::lock_guard lock(m_Lock);
    m_Cfg = std::move(value);
  }
  m_InjectEnabled.store(inject);
}

std::string ZAppCfg::GetCached(std::string& cache, const char* key, const char* def, bool trim) {
  std::lock_guard lock(m_Lock);
  if (!cache.empty()) return cache;
  std::string value = json::GetString(m_Cfg, key);
  if (trim) value = std::string(TrimBlanks(value));
  if (value.empty() && def) value = def;
  cache = value;
  return value;
}

std::string ZAppCfg::GetBrandName() {
  return GetCached(m_BrandName, "BrandName", kBuiltInBrandName, true);
}
std::string ZAppCfg::GetCfgAppMailName() {
  return GetCached(m_CfgAppMail, protocol::kCfgKeyCfgAppMail, kDefaultCfgAppMail, true);
}
std::string ZAppCfg::GetDriverMailName() {
  return GetCached(m_DriverMail, protocol::kCfgKeyDriverMail, kDefaultDriverMail, true);
}
std::string ZAppCfg::GetServerMailName() {
  return GetCached(m_ServerMail, protocol::kCfgKeyServerMail, kDefaultServerMail, true);
}
std::string ZAppCfg::GetUIAppPath() { return GetCached(m_UIAppPath, "UIAppPath", nullptr, false); }

std::string ZAppCfg::GetLangName() {
  std::lock_guard lock(m_Lock);
  return json::GetString(m_Cfg, "LangName");
}

void ZAppCfg::SetValues(const Json::Value& param) {
  m_InjectEnabled.store(json::GetBool(param, "EnableInject", false));
  std::lock_guard lock(m_Lock);
  // A configuration that is no object (none loaded, or a pack holding an
  // array) becomes one; its members were unreadable anyway.
  if (!m_Cfg.isObject()) m_Cfg = Json::Value(Json::objectValue);
  m_Cfg["UIAppPath"] = json::Member(param, "UIAppPath");
  m_Cfg["LangName"] = json::Member(param, "LangName");
}

ZAppCfg& AppCfg() {
  static ZAppCfg* const instance = new ZAppCfg();
  return *instance;
}

}  // namespace foundation
