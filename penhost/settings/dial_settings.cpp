#include "penhost/settings/dial_settings.h"

#include "foundation/json_helpers.h"
#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/key_func.h"
#include "penhost/settings/path_text.h"
#include "penhost/settings/tablet_desc.h"

#include <string>

namespace penhost::settings {

namespace fj = foundation::json;

namespace {

// section/"KeyGroup"/<the device's current group>/"MKeys"/"MKey<dial>" in `doc`.
const Json::Value* DialRecord(const Json::Value& doc, std::string_view modelCode,
                              std::string_view appPath, int dial) {
  const Json::Value* section = ZEKeyCfg::FindAppSection(doc, modelCode, appPath);
  if (!section) return nullptr;
  const Json::Value& device = fj::Member(doc, UpperAscii(modelCode).c_str());
  const std::string group = std::to_string(fj::GetInt(device, "KeyCfgGroupNum"));
  const Json::Value& mkeys = fj::Member(fj::Member(fj::Member(*section, "KeyGroup"), group.c_str()), "MKeys");
  const Json::Value& record = fj::Member(mkeys, ("MKey" + std::to_string(dial)).c_str());
  return record.isObject() ? &record : nullptr;
}

}  // namespace

ZDialSettings::ZDialSettings(ZEKeyCfg& cfg) : m_Cfg(cfg) {}

bool ZDialSettings::GetMKeyState(std::string_view modelCode, std::string_view appPath, int dial,
                                 ZMKeyState& out) const {
  std::lock_guard lock(m_Cfg.Mutex());
  const Json::Value* record = DialRecord(m_Cfg.Document(), modelCode, appPath, dial);
  return record && ParseMKeyState(*record, out);
}

int ZDialSettings::GetMKeyCurGroupIndex(std::string_view modelCode, std::string_view appPath,
                                        int dial) const {
  std::lock_guard lock(m_Cfg.Mutex());
  const Json::Value* record = DialRecord(m_Cfg.Document(), modelCode, appPath, dial);
  return record ? fj::GetInt(*record, "CurGroupIndex") : 0;
}

int DialGroupCount(const ZTabletDesc& desc, std::string_view modelCode, int dial) {
  ZDevCfgInfo info;
  if (dial < 0 || !desc.GetDevCfgInfo(modelCode, info) || static_cast<size_t>(dial) >= info.MKeys.size())
    return kMaxFuncGroups;
  return info.MKeys[static_cast<size_t>(dial)].FuncGroupCount;
}

bool ZDialSettings::SetMKeyCurGroupIndex(std::string_view modelCode, std::string_view appPath,
                                         int dial, bool forward, int& newIndex, int groupCount) {
  std::lock_guard lock(m_Cfg.Mutex());
  const Json::Value* record = DialRecord(m_Cfg.Document(), modelCode, appPath, dial);
  if (!record) return false;
  // Wrapping at the dial's own group count keeps it out of groups it does not have.
  const int count = (groupCount >= 1 && groupCount <= kMaxFuncGroups) ? groupCount : kMaxFuncGroups;
  int next = fj::GetInt(*record, "CurGroupIndex") + (forward ? 1 : -1);
  if (next >= count) next = 0;
  if (next < 0) next = count - 1;
  newIndex = next;
  const std::string model(modelCode), app(appPath);
  m_Cfg.SaveEKeyCfg([&](Json::Value& doc) {
    if (auto* rec = const_cast<Json::Value*>(DialRecord(doc, model, app, dial)))
      (*rec)["CurGroupIndex"] = next;
  });
  return true;
}

bool ZDialSettings::GetMKeyGroupKeyFunc(std::string_view modelCode, std::string_view appPath,
                                        int dial, int group, int keyIndex, ZKeyFunc& out) const {
  std::lock_guard lock(m_Cfg.Mutex());
  const Json::Value* record = DialRecord(m_Cfg.Document(), modelCode, appPath, dial);
  if (!record) return false;
  const Json::Value& keys = fj::Member(*record, ("group" + std::to_string(group)).c_str());
  const Json::Value& key = fj::Member(keys, ("key" + std::to_string(keyIndex)).c_str());
  return key.isObject() && ParseKeyFunc(key, out);
}

}  // namespace penhost::settings
