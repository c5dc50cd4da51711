#include "penpanel/driverlink/mux_key_cfg.h"

#include "foundation/json_util.h"
#include "penpanel/base/language.h"

#include <algorithm>

namespace penpanel {
namespace {

namespace fj = foundation::json;

bool Has(const Json::Value& v, const char* key) { return v.isObject() && v.isMember(key); }

bool HasAll(const Json::Value& v, std::initializer_list<const char*> keys) {
  return std::all_of(keys.begin(), keys.end(), [&](const char* k) { return Has(v, k); });
}

bool IsClass(const Json::Value& v, int number) { return fj::GetInt(v, "MuxFuncClass", -1) == number; }

QString Tr(const char* source) { return Translate(QString::fromUtf8(source)); }

// The four classes every group form carries; each left unchanged when its object does not match.
void ReadClasses(const Json::Value& v, MuxKeyGroup& g) {
  const Json::Value& def = fj::Member(v, "Default");
  if (IsClass(def, kMuxClassDefault) && Has(def, "CurFuncIndex"))
    g.DefaultFuncIndex = std::clamp(fj::GetInt(def, "CurFuncIndex"), 0, 3);
  const Json::Value& custom = fj::Member(v, "Custom");
  if (IsClass(custom, kMuxClassCustom) && HasAll(custom, {"KeyL", "KeyR"})) {
    foundation::ParseMuxKeyList(custom["KeyL"], g.KeyL);
    foundation::ParseMuxKeyList(custom["KeyR"], g.KeyR);
  }
  const Json::Value& mouse = fj::Member(v, "Mouse");
  if (IsClass(mouse, kMuxClassMouse) && Has(mouse, "ModifyKeyForMouse"))
    g.MouseModifyKey = static_cast<uint16_t>(fj::GetInt(mouse, "ModifyKeyForMouse"));
  const Json::Value& media = fj::Member(v, "Multimedia");
  if (IsClass(media, kMuxClassMultimedia) && Has(media, "CurFuncIndex"))
    g.MultimediaFuncIndex = std::clamp(fj::GetInt(media, "CurFuncIndex"), 0, 2);
}

int ClampIndex(int index, int count) {
  if (index > count - 1) index = count - 1;
  return index < 0 ? 0 : index;
}

QString AppDialFuncText(MuxFuncClass& c, bool shortForm) {
  if (c.QuickFuncs.isEmpty()) {
    c.CurFuncIndex = 0;
    return c.AppName;
  }
  c.CurFuncIndex = ClampIndex(c.CurFuncIndex, c.QuickFuncs.size());
  const QString label = Translate(c.QuickFuncs[c.CurFuncIndex]);
  return shortForm ? label : label + QChar('(') + c.AppName + QChar(')');
}

}  // namespace

QStringList AppQuickFuncs(const QString& appName) {
  static const std::vector<std::pair<const char*, std::vector<const char*>>> presets = {
      {"Photoshop", {"调整选中参数", "切换图层", "画笔尺寸", "画笔流量", "画笔不透明度", "画布旋转"}},
      {"Lightroom", {"调整选中滑动条"}},
      {"Premiere Pro", {"上一帧/下一帧", "调整选中滑动条", "时间单位缩放"}},
      {"Clip Studio Paint", {"画布缩放", "画布旋转"}},
      {"TVPaint Animation", {"上一帧/下一帧", "调整选中参数", "切换图层"}}};
  QStringList out;
  for (const auto& [name, labels] : presets) {
    if (appName != QLatin1String(name)) continue;
    for (const char* l : labels) out << QString::fromUtf8(l);
  }
  return out;
}

QString MuxFuncClass::CurFuncName() {
  if (QuickFuncs.isEmpty()) return {};
  CurFuncIndex = ClampIndex(CurFuncIndex, QuickFuncs.size());
  return QuickFuncs[CurFuncIndex];
}

void MuxFuncClass::SetCurFuncIndex(int index) { CurFuncIndex = ClampIndex(index, QuickFuncs.size()); }

Json::Value MuxFuncClass::ToJson() const {
  Json::Value v(Json::objectValue);
  v["MuxFuncClass"] = kMuxClassApp;
  v["AppName"] = AppName.toStdString();
  v["CurFuncIndex"] = CurFuncIndex;
  for (const QString& f : QuickFuncs) v["QuickFuncs"].append(f.toStdString());
  return v;
}

bool MuxFuncClass::FromJson(const Json::Value& v) {
  if (!IsClass(v, kMuxClassApp) || !HasAll(v, {"AppName", "CurFuncIndex"})) return false;
  AppName = QString::fromStdString(fj::GetString(v, "AppName"));
  CurFuncIndex = fj::GetInt(v, "CurFuncIndex");
  QuickFuncs = AppQuickFuncs(AppName);
  return true;
}

MuxKeyGroup::MuxKeyGroup() {
  for (const char* name : {"Photoshop", "Lightroom", "Premiere Pro", "Clip Studio Paint", "TVPaint Animation"}) {
    MuxFuncClass c;
    c.AppName = QString::fromUtf8(name);
    c.QuickFuncs = AppQuickFuncs(c.AppName);
    AppClasses.push_back(c);
  }
}

Json::Value MuxKeyGroup::ToJson() const {
  Json::Value v(Json::objectValue);
  v["CurMuxFuncClass"] = CurMuxFuncClass;
  v["AppName"] = AppName.toStdString();
  v["Default"]["MuxFuncClass"] = kMuxClassDefault;
  v["Default"]["CurFuncIndex"] = DefaultFuncIndex;
  v["Custom"]["MuxFuncClass"] = kMuxClassCustom;
  v["Custom"]["KeyL"] = foundation::MuxKeyListToJson(KeyL);
  v["Custom"]["KeyR"] = foundation::MuxKeyListToJson(KeyR);
  v["Mouse"]["MuxFuncClass"] = kMuxClassMouse;
  v["Mouse"]["ModifyKeyForMouse"] = Json::Int(MouseModifyKey);
  v["Multimedia"]["MuxFuncClass"] = kMuxClassMultimedia;
  v["Multimedia"]["CurFuncIndex"] = MultimediaFuncIndex;
  for (const MuxFuncClass& c : AppClasses) v["vectsAppFuncClass"].append(c.ToJson());
  return v;
}

bool MuxKeyGroup::FromJson(const Json::Value& v) {
  if (!HasAll(v, {"CurMuxFuncClass", "AppName", "Default", "Custom", "Mouse", "Multimedia"})) return false;
  CurMuxFuncClass = fj::GetInt(v, "CurMuxFuncClass");
  AppName = QString::fromStdString(fj::GetString(v, "AppName"));
  ReadClasses(v, *this);
  const Json::Value& apps = v["vectsAppFuncClass"];
  if (apps.isArray()) {
    AppClasses.clear();
    for (const Json::Value& a : apps) {
      MuxFuncClass c;
      if (c.FromJson(a)) AppClasses.push_back(c);
    }
  }
  return true;
}

bool MuxKeyGroup::FromLayout(const Json::Value& v) {
  if (!HasAll(v, {"CurMuxFuncClass", "Default", "Custom", "Mouse", "Multimedia"})) return false;
  CurMuxFuncClass = fj::GetInt(v, "CurMuxFuncClass");
  ReadClasses(v, *this);
  return true;
}

MuxFuncClass* MuxKeyGroup::FindAppClass(const QString& name) {
  const QString wanted = name.trimmed();
  for (MuxFuncClass& c : AppClasses) {
    if (c.AppName.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return &c;
  }
  return nullptr;
}

QString MuxKeyGroup::CurFuncText(bool shortForm) {
  static const char* const defaults[] = {"画布缩放", "画布旋转", "画笔缩放", "上下滚动"};
  static const char* const media[] = {"上一曲/下一曲", "音量调节", "上一帧/下一帧"};
  switch (CurMuxFuncClass) {
    case kMuxClassDefault:
      return DefaultFuncIndex >= 0 && DefaultFuncIndex < 4 ? Tr(defaults[DefaultFuncIndex]) : Tr("无功能");
    case kMuxClassCustom: {
      const QString l = KeyListTextOf(KeyL);
      const QString r = KeyListTextOf(KeyR);
      return (l.isEmpty() ? Tr("未定义") : l) + QChar('/') + (r.isEmpty() ? Tr("未定义") : r);
    }
    case kMuxClassMouse: {
      QString text;
      if (MouseModifyKey & kModAlt) text += QStringLiteral("Alt+");
      if (MouseModifyKey & kModCtrl) text += QStringLiteral("Ctrl+");
      if (MouseModifyKey & kModShift) text += QStringLiteral("Shift+");
      return text + Tr("鼠标滚动");
    }
    case kMuxClassMultimedia:
      return MultimediaFuncIndex >= 0 && MultimediaFuncIndex < 3 ? Tr(media[MultimediaFuncIndex]) : Tr("无功能");
    case kMuxClassApp:
      if (MuxFuncClass* c = FindAppClass(AppName)) return AppDialFuncText(*c, shortForm);
      break;
    default:
      break;
  }
  return QString::fromUtf8("无功能");
}

Json::Value sMuxKeyCfg::ToJson() const {
  Json::Value v(Json::objectValue);
  v["Number"] = Number;
  v["CurGroupIndex"] = CurGroupIndex;
  v["MKeyType"] = Json::UInt(MKeyType);
  v["Reverse"] = Reverse;
  v["Sensibility"] = Sensibility;
  for (const auto& [name, group] : groups) v["mapMuxFunc"][name.toStdString()] = group.ToJson();
  return v;
}

bool sMuxKeyCfg::FromJson(const Json::Value& v) {
  groups.clear();
  if (!HasAll(v, {"Number", "CurGroupIndex", "MKeyType", "Reverse", "Sensibility"})) return false;
  Number = fj::GetInt(v, "Number");
  CurGroupIndex = fj::GetInt(v, "CurGroupIndex");
  MKeyType = fj::GetUInt(v, "MKeyType");
  Reverse = fj::GetBool(v, "Reverse");
  Sensibility = fj::GetInt(v, "Sensibility");
  const Json::Value& map = v["mapMuxFunc"];
  if (map.isObject()) {
    for (const std::string& name : map.getMemberNames()) {
      MuxKeyGroup g;
      if (g.FromJson(map[name])) groups[QString::fromStdString(name)] = g;
    }
  }
  return true;
}

bool sMuxKeyCfg::FromLayout(const Json::Value& v) {
  groups.clear();
  if (!HasAll(v, {"MKeyType", "FuncGroupCount"})) return false;
  Number = 0;
  CurGroupIndex = 0;
  MKeyType = fj::GetUInt(v, "MKeyType");
  Reverse = false;
  Sensibility = 1;
  // A group count beyond what any dial has is a damaged file, not a request for a long loop.
  const int count = std::clamp(fj::GetInt(v, "FuncGroupCount"), 0, 64);
  for (int i = 0; i < count; ++i) {
    const std::string key = "group" + std::to_string(i);
    if (!Has(v, key.c_str())) continue;
    MuxKeyGroup g;
    if (g.FromLayout(v[key])) groups[FuncGroupName(i)] = g;
  }
  return true;
}

MuxKeyGroup* sMuxKeyCfg::FindGroup(int index) {
  if (index < 0) return nullptr;
  auto it = groups.find(FuncGroupName(index));
  return it == groups.end() ? nullptr : &it->second;
}

bool sMuxKeyCfg::GetGroup(int index, MuxKeyGroup& out) const {
  if (index < 0) return false;
  auto it = groups.find(FuncGroupName(index));
  if (it == groups.end()) return false;
  out = it->second;
  return true;
}

MuxKeyGroup& sMuxKeyCfg::GetOrAddGroup(int index) { return groups[FuncGroupName(index)]; }

QString sMuxKeyCfg::CurFuncText() const {
  MuxKeyGroup g;
  GetGroup(CurGroupIndex, g);
  return g.CurFuncText(false);
}

QString MuxFuncClassName(const MuxKeyGroup& group) {
  switch (group.CurMuxFuncClass) {
    case kMuxClassDefault: return QString::fromUtf8("默认");
    case kMuxClassCustom: return QString::fromUtf8("自定义");
    case kMuxClassMouse: return QString::fromUtf8("鼠标按键");
    case kMuxClassMultimedia: return QString::fromUtf8("多媒体");
    case kMuxClassApp: return group.AppName;
    default: return {};
  }
}

QString MKeyName(int index) { return QStringLiteral("MKey%1").arg(index); }
QString FuncGroupName(int index) { return QStringLiteral("FuncGroup_%1").arg(index); }

QString DialDirectionText(uint32_t mkeyType, int direction) {
  static const char* const gestures[] = {"单指单击", "双指单击", "双指左划", "双指右划", "双指上划",
                                         "双指下划", "双指向外划", "双指向内划", "双指顺时针旋转",
                                         "双指逆时针旋转", "三指左划", "三指右划", "四指单击"};
  const char* text = nullptr;
  if (mkeyType == kMKeyTypeTouchRing || mkeyType == kMKeyTypeDial) {
    text = direction == 0 ? "顺时针旋转" : direction == 1 ? "逆时针旋转" : nullptr;
  } else if (mkeyType == kMKeyTypeSlider) {
    text = direction == 0 ? "上划" : direction == 1 ? "下划" : nullptr;
  } else if (mkeyType == kMKeyTypeScroller) {
    text = direction == 0 ? "向上滚动" : direction == 1 ? "向下滚动" : nullptr;
  } else if (mkeyType == kMKeyTypeTouchSurface && direction >= 0 && direction < 13) {
    text = gestures[direction];
  }
  return text ? Tr(text) : Translate(QString());
}

}  // namespace penpanel
