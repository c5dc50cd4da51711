#include "foundation/mux_key_rec.h"

#include "foundation/json_helpers.h"
#include "foundation/text_convert.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace foundation {

namespace fj = foundation::json;

namespace {

bool HasAll(const Json::Value& obj, std::initializer_list<const char*> keys) {
  if (!obj.isObject()) return false;
  return std::all_of(keys.begin(), keys.end(), [&](const char* k) { return obj.isMember(k); });
}

bool ClassIs(const Json::Value& obj, int cls) { return fj::GetInt(obj, "MuxFuncClass", -1) == cls; }

// The built-in applications, in the order a fresh group lists them.
const std::vector<std::pair<const char*, std::vector<const char*>>>& Presets() {
  static const std::vector<std::pair<const char*, std::vector<const char*>>> presets = {
      {"Photoshop", {"调整选中参数", "切换图层", "画笔尺寸", "画笔流量", "画笔不透明度", "画布旋转"}},
      {"Lightroom", {"调整选中滑动条"}},
      {"Premiere Pro", {"上一帧/下一帧", "调整选中滑动条", "时间单位缩放"}},
      {"Clip Studio Paint", {"画布缩放", "画布旋转"}},
      {"TVPaint Animation", {"上一帧/下一帧", "调整选中参数", "切换图层"}}};
  return presets;
}

// The four classes every group form carries; each left as it was when its object does not match.
void ReadClasses(const Json::Value& obj, ZMuxKeyGroupRec& g) {
  const Json::Value& def = fj::Member(obj, "Default");
  if (ClassIs(def, kMuxClassDefault) && HasAll(def, {"CurFuncIndex"}))
    g.DefaultFuncIndex = std::clamp(fj::GetInt(def, "CurFuncIndex"), 0, kMaxDefaultFuncIndex);
  const Json::Value& custom = fj::Member(obj, "Custom");
  if (ClassIs(custom, kMuxClassCustom) && HasAll(custom, {"KeyL", "KeyR"})) {
    ParseMuxKeyList(custom["KeyL"], g.KeyL);
    ParseMuxKeyList(custom["KeyR"], g.KeyR);
  }
  const Json::Value& mouse = fj::Member(obj, "Mouse");
  if (ClassIs(mouse, kMuxClassMouse))
    g.ModifyKeyForMouse = static_cast<uint16_t>(fj::GetInt(mouse, "ModifyKeyForMouse"));
  const Json::Value& media = fj::Member(obj, "Multimedia");
  if (ClassIs(media, kMuxClassMultimedia) && HasAll(media, {"CurFuncIndex"}))
    g.MultimediaFuncIndex = std::clamp(fj::GetInt(media, "CurFuncIndex"), 0, kMaxMultimediaFuncIndex);
}

}  // namespace

const ZMuxAppFuncClassRec* ZMuxKeyGroupRec::FindAppClass(std::string_view appName) const {
  const std::string_view want = TrimBlanks(appName);
  for (const ZMuxAppFuncClassRec& cls : AppClasses)
    if (EqualsNoCaseAscii(TrimBlanks(cls.AppName), want)) return &cls;
  return nullptr;
}

const ZMuxKeyGroupRec* ZMKeyStateRec::FindFuncGroup(int number) const {
  if (number < 0) return nullptr;
  auto it = groups.find(FuncGroupKey(number));
  return it == groups.end() ? nullptr : &it->second;
}

std::vector<std::string> AppQuickFuncs(std::string_view appName) {
  for (const auto& [name, labels] : Presets())
    if (appName == name) return {labels.begin(), labels.end()};
  return {};
}

ZMuxKeyGroupRec FreshMuxKeyGroup(AppClassReading reading) {
  ZMuxKeyGroupRec g;
  if (reading == AppClassReading::StoredQuickFuncs) return g;
  g.CurMuxFuncClass = kMuxClassNone;
  for (const auto& [name, labels] : Presets()) g.AppClasses.push_back({name, {labels.begin(), labels.end()}, 0});
  return g;
}

std::string FuncGroupKey(int index) { return "FuncGroup_" + std::to_string(index); }

bool ParseMuxAppFuncClass(const Json::Value& obj, ZMuxAppFuncClassRec& out, AppClassReading reading) {
  if (!ClassIs(obj, kMuxClassApp) || !HasAll(obj, {"AppName", "CurFuncIndex"})) return false;
  const Json::Value& stored = obj["QuickFuncs"];
  if (reading == AppClassReading::StoredQuickFuncs && !stored.isArray()) return false;
  out.AppName = fj::GetString(obj, "AppName");
  out.CurFuncIndex = fj::GetInt(obj, "CurFuncIndex");
  if (reading == AppClassReading::PresetQuickFuncs) {
    out.QuickFuncs = AppQuickFuncs(out.AppName);
    return true;
  }
  out.QuickFuncs.clear();
  for (const Json::Value& f : stored) out.QuickFuncs.push_back(fj::AsString(f));
  return true;
}

bool ParseMuxKeyGroup(const Json::Value& obj, ZMuxKeyGroupRec& out, AppClassReading reading) {
  if (!HasAll(obj, {"CurMuxFuncClass", "AppName", "Default", "Custom", "Mouse", "Multimedia"})) return false;
  out.CurMuxFuncClass = fj::GetInt(obj, "CurMuxFuncClass");
  out.AppName = fj::GetString(obj, "AppName");
  ReadClasses(obj, out);
  const Json::Value& apps = obj["vectsAppFuncClass"];
  if (!apps.isArray()) return true;
  out.AppClasses.clear();
  for (const Json::Value& a : apps) {
    ZMuxAppFuncClassRec cls;
    if (ParseMuxAppFuncClass(a, cls, reading)) out.AppClasses.push_back(std::move(cls));
  }
  return true;
}

bool ParseMuxKeyGroupLayout(const Json::Value& obj, ZMuxKeyGroupRec& out) {
  if (!HasAll(obj, {"CurMuxFuncClass", "Default", "Custom", "Mouse", "Multimedia"})) return false;
  out.CurMuxFuncClass = fj::GetInt(obj, "CurMuxFuncClass");
  ReadClasses(obj, out);
  return true;
}

bool ParseMKeyState(const Json::Value& obj, ZMKeyStateRec& out, AppClassReading reading) {
  out.groups.clear();
  if (!HasAll(obj, {"Number", "CurGroupIndex", "MKeyType", "Reverse", "Sensibility"})) return false;
  out.Number = fj::GetInt(obj, "Number");
  out.CurGroupIndex = fj::GetInt(obj, "CurGroupIndex");
  out.MKeyType = fj::GetUInt(obj, "MKeyType");
  out.Reverse = fj::GetBool(obj, "Reverse");
  out.Sensibility = fj::GetInt(obj, "Sensibility");
  const Json::Value& groups = obj["mapMuxFunc"];
  if (!groups.isObject()) return true;
  const ZMuxKeyGroupRec fresh = FreshMuxKeyGroup(reading);
  for (const std::string& name : groups.getMemberNames()) {
    ZMuxKeyGroupRec group = fresh;
    if (ParseMuxKeyGroup(groups[name], group, reading)) out.groups.emplace(name, std::move(group));
  }
  return true;
}

bool ParseMKeyLayout(const Json::Value& obj, ZMKeyStateRec& out) {
  out.groups.clear();
  if (!HasAll(obj, {"MKeyType", "FuncGroupCount"})) return false;
  out.Number = 0;
  out.CurGroupIndex = 0;
  out.MKeyType = fj::GetUInt(obj, "MKeyType");
  out.Reverse = false;
  out.Sensibility = kDefaultSensibility;
  const int count = std::clamp(fj::GetInt(obj, "FuncGroupCount"), 0, kMaxLayoutGroups);
  const ZMuxKeyGroupRec fresh = FreshMuxKeyGroup(AppClassReading::PresetQuickFuncs);
  for (int i = 0; i < count; ++i) {
    ZMuxKeyGroupRec group = fresh;
    if (ParseMuxKeyGroupLayout(fj::Member(obj, "group" + std::to_string(i)), group))
      out.groups.emplace(FuncGroupKey(i), std::move(group));
  }
  return true;
}

Json::Value MuxAppFuncClassToJson(const ZMuxAppFuncClassRec& cls) {
  Json::Value v(Json::objectValue);
  v["MuxFuncClass"] = kMuxClassApp;
  v["AppName"] = cls.AppName;
  v["CurFuncIndex"] = cls.CurFuncIndex;
  for (const std::string& f : cls.QuickFuncs) v["QuickFuncs"].append(f);
  return v;
}

Json::Value MuxKeyGroupToJson(const ZMuxKeyGroupRec& group) {
  Json::Value v(Json::objectValue);
  v["CurMuxFuncClass"] = group.CurMuxFuncClass;
  v["AppName"] = group.AppName;
  v["Default"]["MuxFuncClass"] = kMuxClassDefault;
  v["Default"]["CurFuncIndex"] = group.DefaultFuncIndex;
  v["Custom"]["MuxFuncClass"] = kMuxClassCustom;
  v["Custom"]["KeyL"] = MuxKeyListToJson(group.KeyL);
  v["Custom"]["KeyR"] = MuxKeyListToJson(group.KeyR);
  v["Mouse"]["MuxFuncClass"] = kMuxClassMouse;
  v["Mouse"]["ModifyKeyForMouse"] = Json::Int(group.ModifyKeyForMouse);
  v["Multimedia"]["MuxFuncClass"] = kMuxClassMultimedia;
  v["Multimedia"]["CurFuncIndex"] = group.MultimediaFuncIndex;
  for (const ZMuxAppFuncClassRec& c : group.AppClasses) v["vectsAppFuncClass"].append(MuxAppFuncClassToJson(c));
  return v;
}

Json::Value MKeyStateToJson(const ZMKeyStateRec& state) {
  Json::Value v(Json::objectValue);
  v["Number"] = state.Number;
  v["CurGroupIndex"] = state.CurGroupIndex;
  v["MKeyType"] = Json::UInt(state.MKeyType);
  v["Reverse"] = state.Reverse;
  v["Sensibility"] = state.Sensibility;
  for (const auto& [name, group] : state.groups) v["mapMuxFunc"][name] = MuxKeyGroupToJson(group);
  return v;
}

}  // namespace foundation
