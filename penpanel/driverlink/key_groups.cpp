#include "penpanel/driverlink/key_groups.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/driverlink/app_sections.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/model/ekey_store.h"

#include <algorithm>

namespace penpanel {
namespace {

namespace fj = foundation::json;

const Json::Value& Child(const Json::Value& v, const std::string& key) { return fj::Member(v, key); }

// "HKey3" -> ("HKeys", "key3"); false for other names.
bool SplitKeyName(const QString& name, bool& soft, QString& key) {
  if (name.startsWith(QLatin1String("HKey"))) soft = false;
  else if (name.startsWith(QLatin1String("SKey"))) soft = true;
  else return false;
  key = QStringLiteral("key") + name.mid(4);
  return true;
}

const char* MapName(int kind) {
  return kind == kKindHKeys ? "HKeys" : kind == kKindSKeys ? "SKeys" : kind == kKindPenKeys ? "PenKeys" : nullptr;
}

}  // namespace

void PostUIConfigChanged(bool unique) { PostCmdMsg(QLatin1String(msg::UIConfigChanged), CmdMsgParam{}, unique); }

int TabFuncCfg::GetOpt(int index) const {
  if (index < 0 || index >= static_cast<int>(std::size(kTabOptBits))) return 0;
  return (TabFuncOpts & kTabOptBits[index]) ? 1 : 0;
}

void TabFuncCfg::SetOpt(int index, bool on) {
  if (index < 0 || index >= static_cast<int>(std::size(kTabOptBits))) return;
  TabFuncOpts = on ? (TabFuncOpts | kTabOptBits[index]) : (TabFuncOpts & ~kTabOptBits[index]);
}

int TabFuncCfg::GetBrightness() {
  Brightness = std::clamp(Brightness, 1, 5);
  return Brightness;
}

void TabFuncCfg::SetBrightness(int n) { Brightness = std::clamp(n, 1, 5); }

bool TabFuncCfg::GetKeyFunc(int kind, int index, sKeyFunc& out) const {
  if (kind != kKindHKeys && kind != kKindSKeys) return false;
  const KeyFuncMap& map = kind == kKindHKeys ? HKeys : SKeys;
  auto it = map.find(QStringLiteral("key%1").arg(index));
  if (it == map.end()) return false;
  out = it->second;
  return true;
}

bool TabFuncCfg::GetKeyFuncByName(const QString& name, sKeyFunc& out) const {
  bool soft = false;
  QString key;
  if (!SplitKeyName(name, soft, key)) return false;
  const KeyFuncMap& map = soft ? SKeys : HKeys;
  auto it = map.find(key);
  if (it == map.end()) return false;
  out = it->second;
  return true;
}

void TabFuncCfg::SetKeyFuncByName(const QString& name, const sKeyFunc& rec) {
  bool soft = false;
  QString key;
  if (SplitKeyName(name, soft, key)) (soft ? SKeys : HKeys)[key] = rec;
}

bool TabFuncCfg::GetDialCfg(const QString& name, sMuxKeyCfg& out) const {
  auto it = MKeys.find(name);
  if (it == MKeys.end()) return false;
  out = it->second;
  return true;
}

bool TabFuncCfg::GetDialCfgByIndex(int index, sMuxKeyCfg& out) const { return GetDialCfg(MKeyName(index), out); }

void TabFuncCfg::SetDialCfg(const QString& name, const sMuxKeyCfg& rec) { MKeys[name] = rec; }

int GetKeyGroupIndexOf(const QString& modelCode) {
  const Json::Value* section = DeviceSection(modelCode);
  return section ? fj::GetInt(*section, "KeyCfgGroupNum") : 0;
}

void SetKeyGroupIndexOf(const QString& modelCode, int index) {
  Json::Value* section = DeviceSection(modelCode);
  if (!section) return;
  (*section)["KeyCfgGroupNum"] = index;
  SaveEKeySetting();
}

QString GetKeyGroupKeyOf(const QString& modelCode) { return QString::number(GetKeyGroupIndexOf(modelCode)); }

QString GetKeyGroupNameOf(const QString& modelCode, const QString& app, int index) {
  const Json::Value* s = FindAppSectionOf(modelCode, app);
  if (!s) return {};
  const Json::Value& group = Child(Child(*s, "KeyGroup"), std::to_string(index));
  return QString::fromStdString(fj::GetString(group, "Name"));
}

void SetKeyGroupNameOf(const QString& modelCode, const QString& app, int index, const QString& name) {
  Json::Value* s = FindAppSectionOf(modelCode, app);
  if (!s) return;
  WriteSlot(WriteSlot(WriteSlot(*s, "KeyGroup"), std::to_string(index)), "Name") = name.toStdString();
  SaveEKeySetting();
}

void EnsureKeyGroupOf(const QString& modelCode, const QString& app) {
  Json::Value* s = FindAppSectionOf(modelCode, app);
  if (!s) return;
  const std::string g = GetKeyGroupKeyOf(modelCode).toStdString();
  if (Child(Child(*s, "KeyGroup"), g).isObject()) return;
  const Json::Value snapshot = *s;
  Json::Value& group = WriteSlot(WriteSlot(*s, "KeyGroup"), g);
  for (const char* map : {"HKeys", "SKeys", "MKeys"}) WriteSlot(group, map) = Child(snapshot, map);
  SaveEKeySetting();
  PostUIConfigChanged(true);
}

Json::Value GetKeyMapsOf(const QString& modelCode, const QString& app) {
  Json::Value result(Json::objectValue);
  const Json::Value* section = DeviceSection(modelCode);
  if (!section) return result;
  const std::string g = GetKeyGroupKeyOf(modelCode).toStdString();
  // The same element the writers use (the first match), so an edit reads back.
  const Json::Value* source = FindAppSectionOf(modelCode, app);
  const Json::Value& group = Child(Child(*source, "KeyGroup"), g);
  for (const char* map : {"HKeys", "MKeys", "SKeys"}) result[map] = Child(group, map);
  result["PenKeys"] = Child(*source, "PenKeys");
  return result;
}

void ParseKeyMap(const Json::Value& obj, KeyFuncMap& map) {
  if (!obj.isObject()) return;
  for (int i = 0; i <= kMaxKeyIndex; ++i) {
    const std::string name = "key" + std::to_string(i);
    if (!obj.isMember(name)) continue;
    sKeyFunc rec;
    rec.FromJson(obj[name]);
    map[QString::fromStdString(name)] = rec;
  }
}

bool LoadKeyMapOf(const QString& modelCode, const QString& app, int kind, KeyFuncMap& map) {
  map.clear();
  if (!DeviceSection(modelCode) || !MapName(kind)) return false;
  EnsureKeyGroupOf(modelCode, app);
  ParseKeyMap(GetKeyMapsOf(modelCode, app)[MapName(kind)], map);
  return true;
}

bool LoadDialMapOf(const QString& modelCode, const QString& app, DialMap& map) {
  map.clear();
  if (!DeviceSection(modelCode)) return false;
  EnsureKeyGroupOf(modelCode, app);
  const Json::Value dials = GetKeyMapsOf(modelCode, app)["MKeys"];
  if (!dials.isObject()) return true;
  bool converted = false;
  for (const std::string& name : dials.getMemberNames()) {
    sMuxKeyCfg rec;
    if (rec.FromJson(dials[name])) {
      map[QString::fromStdString(name)] = rec;
    } else if (rec.FromLayout(dials[name])) {
      bool ok = false;
      const int number = QString::fromStdString(name).remove(QLatin1String("MKey")).toInt(&ok);
      rec.Number = ok ? number : 0;
      map[QString::fromStdString(name)] = rec;
      converted = true;
    }
  }
  if (converted && WriteDialMapOf(modelCode, app, map)) SaveEKeySetting();
  return true;
}

bool LoadTabFuncCfgOf(const QString& modelCode, const QString& app, TabFuncCfg& out) {
  const Json::Value* section = DeviceSection(modelCode);
  if (!section) return false;
  const Json::Value& opts = Child(*section, "TabFuncOpts");
  if (opts.isNumeric()) {
    out.TabFuncOpts = static_cast<uint32_t>(fj::AsInt64(opts));
  } else if (section->isMember("EnableHKey") || section->isMember("EnableSKey") || section->isMember("EnableMKey")) {
    out.TabFuncOpts = (fj::GetBool(*section, "EnableHKey") ? 0x1u : 0u) |
                      (fj::GetBool(*section, "EnableSKey") ? 0x2u : 0u) |
                      (fj::GetBool(*section, "EnableMKey") ? 0x4u : 0u) | kTabOptsLegacyExtra;
  } else {
    out.TabFuncOpts = kTabOptsAbsent;
  }
  out.Brightness = fj::GetInt(*section, "Brightness", 1);
  out.DormantTime = fj::GetInt(*section, "DormantTime", 1);
  out.RotateDegree = fj::GetInt(*section, "RotateDegree", 0);
  LoadKeyMapOf(modelCode, app, kKindHKeys, out.HKeys);
  LoadKeyMapOf(modelCode, app, kKindSKeys, out.SKeys);
  LoadDialMapOf(modelCode, app, out.MKeys);
  return true;
}

Json::Value KeyMapToJson(const KeyFuncMap& map) {
  Json::Value obj;
  for (const auto& [name, rec] : map) obj[name.toStdString()] = rec.ToJson();
  return obj;
}

void WriteKeyMapOf(const QString& modelCode, const QString& app, int kind, const KeyFuncMap& map) {
  EnsureKeyGroupOf(modelCode, app);
  Json::Value* s = FindAppSectionOf(modelCode, app);
  if (!s || !MapName(kind)) return;
  const std::string g = GetKeyGroupKeyOf(modelCode).toStdString();
  const Json::Value obj = KeyMapToJson(map);
  if (kind == kKindPenKeys)
    WriteSlot(*s, "PenKeys") = obj;
  else
    WriteSlot(WriteSlot(WriteSlot(*s, "KeyGroup"), g), MapName(kind)) = obj;
}

bool WriteDialMapOf(const QString& modelCode, const QString& app, const DialMap& map) {
  EnsureKeyGroupOf(modelCode, app);
  const std::string g = GetKeyGroupKeyOf(modelCode).toStdString();
  Json::Value* s = FindAppSectionOf(modelCode, app);
  if (!s) return false;
  Json::Value obj;
  for (const auto& [name, rec] : map) obj[name.toStdString()] = rec.ToJson();
  WriteSlot(WriteSlot(WriteSlot(*s, "KeyGroup"), g), "MKeys") = obj;
  return true;
}

bool SaveTabFuncCfgOf(const QString& modelCode, const QString& app, const TabFuncCfg& rec) {
  Json::Value* section = DeviceSection(modelCode);
  if (!section) return false;
  (*section)["TabFuncOpts"] = Json::UInt(rec.TabFuncOpts);
  (*section)["Brightness"] = rec.Brightness;
  (*section)["DormantTime"] = rec.DormantTime;
  (*section)["RotateDegree"] = rec.RotateDegree;
  WriteKeyMapOf(modelCode, app, kKindHKeys, rec.HKeys);
  WriteKeyMapOf(modelCode, app, kKindSKeys, rec.SKeys);
  WriteDialMapOf(modelCode, app, rec.MKeys);
  return SaveEKeySetting();
}

bool EnsureDeviceKeyCfg(const QString& modelCode) {
  QString model = modelCode;
  TabletLayout layout;
  if (!GetTabletLayoutRec(model, layout)) return false;
  TabFuncCfg probe;
  if (LoadTabFuncCfgOf(modelCode, QString(), probe)) return true;
  Json::Value section;
  if (GetDefaultDeviceSection(modelCode, section)) {
    SetDeviceSectionAndSave(modelCode, section);
    PostUIConfigChanged(false);
  }
  return LoadTabFuncCfgOf(modelCode, QString(), probe);
}

}  // namespace penpanel
