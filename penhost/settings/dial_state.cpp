#include "penhost/settings/dial_state.h"

#include "foundation/json_util.h"
#include "foundation/text_convert.h"
#include "penhost/settings/path_text.h"

#include <algorithm>

namespace penhost::settings {

namespace fj = foundation::json;

namespace {

bool HasAll(const Json::Value& obj, std::initializer_list<const char*> keys) {
  if (!obj.isObject()) return false;
  for (const char* key : keys)
    if (!obj.isMember(key)) return false;
  return true;
}

bool ClassIs(const Json::Value& obj, int cls) { return fj::GetInt(obj, "MuxFuncClass", -1) == cls; }

void ReadCustom(const Json::Value& obj, ZMuxKeyGroup& g) {
  if (!ClassIs(obj, kMuxClassCustom) || !HasAll(obj, {"KeyL", "KeyR"})) return;
  ZMuxKeyList left, right;
  if (!foundation::ParseMuxKeyList(obj["KeyL"], left) || !foundation::ParseMuxKeyList(obj["KeyR"], right))
    return;
  g.KeyL = std::move(left);
  g.KeyR = std::move(right);
}

void ReadAppClasses(const Json::Value& arr, ZMuxKeyGroup& g) {
  g.AppClasses.clear();
  for (Json::ArrayIndex i = 0; i < arr.size(); ++i) {
    const Json::Value& e = arr[i];
    if (!ClassIs(e, kMuxClassApp) || !HasAll(e, {"AppName", "CurFuncIndex"}) ||
        !fj::Member(e, "QuickFuncs").isArray())
      continue;
    ZMuxAppFuncClass cls;
    cls.AppName = fj::GetString(e, "AppName");
    cls.CurFuncIndex = fj::GetInt(e, "CurFuncIndex");
    const Json::Value& funcs = e["QuickFuncs"];
    for (Json::ArrayIndex k = 0; k < funcs.size(); ++k) cls.QuickFuncs.push_back(fj::AsString(funcs[k]));
    g.AppClasses.push_back(std::move(cls));
  }
}

}  // namespace

bool ZMuxKeyGroup::FromJson(const Json::Value& obj) {
  if (!HasAll(obj, {"CurMuxFuncClass", "AppName", "Default", "Custom", "Mouse", "Multimedia"}))
    return false;
  const Json::Value& apps = fj::Member(obj, "vectsAppFuncClass");
  if (!apps.isArray()) return false;
  CurMuxFuncClass = fj::GetInt(obj, "CurMuxFuncClass");
  AppName = fj::GetString(obj, "AppName");
  const Json::Value& def = obj["Default"];
  if (ClassIs(def, kMuxClassDefault) && HasAll(def, {"CurFuncIndex"}))
    DefaultFuncIndex = std::clamp(fj::GetInt(def, "CurFuncIndex"), 0, kMaxDefaultFuncIndex);
  ReadCustom(obj["Custom"], *this);
  const Json::Value& mouse = obj["Mouse"];
  if (ClassIs(mouse, kMuxClassMouse))
    ModifyKeyForMouse = static_cast<uint16_t>(fj::GetInt(mouse, "ModifyKeyForMouse"));
  const Json::Value& media = obj["Multimedia"];
  if (ClassIs(media, kMuxClassMultimedia) && HasAll(media, {"CurFuncIndex"}))
    MultimediaFuncIndex = std::clamp(fj::GetInt(media, "CurFuncIndex"), 0, kMaxMultimediaFuncIndex);
  ReadAppClasses(apps, *this);
  return true;
}

const ZMuxAppFuncClass* ZMuxKeyGroup::FindAppClass(const std::string& appName) const {
  const std::string want = TrimBlanks(appName);
  for (const ZMuxAppFuncClass& cls : AppClasses)
    if (foundation::EqualsNoCaseAscii(TrimBlanks(cls.AppName), want)) return &cls;
  return nullptr;
}

const ZMuxKeyGroup* ZMKeyState::FindFuncGroup(int number) const {
  if (number < 0) return nullptr;
  auto it = groups.find("FuncGroup_" + std::to_string(number));
  return it == groups.end() ? nullptr : &it->second;
}

bool ParseMKeyState(const Json::Value& obj, ZMKeyState& out) {
  out.groups.clear();
  if (!HasAll(obj, {"Number", "CurGroupIndex", "MKeyType", "Reverse", "Sensibility"})) return false;
  out.Number = fj::GetInt(obj, "Number");
  out.CurGroupIndex = fj::GetInt(obj, "CurGroupIndex");
  out.MKeyType = fj::GetInt(obj, "MKeyType");
  out.Reverse = fj::GetBool(obj, "Reverse");
  out.Sensibility = fj::GetInt(obj, "Sensibility");
  const Json::Value& groups = fj::Member(obj, "mapMuxFunc");
  if (!groups.isObject()) return true;
  for (const std::string& name : groups.getMemberNames()) {
    ZMuxKeyGroup group;
    if (group.FromJson(groups[name])) out.groups.emplace(name, std::move(group));
  }
  return true;
}

}  // namespace penhost::settings
