/*
 * Dial settings are held here as Qt structs, while their JSON forms are read and written by the
 * foundation's records. Every parse takes the same path: ToRec copies the present values, the
 * foundation parses over that copy, and FromRec builds the new object. The text functions turn the
 * selected class and index of a group into the label to show. Some of them also correct a stored
 * index that is out of range, which is why they are not const.
 */
#include "penpanel/driverlink/mux_key_cfg.h"

#include "penpanel/base/language.h"

#include <algorithm>

namespace penpanel {
namespace {

constexpr auto kPresets = foundation::AppClassReading::PresetQuickFuncs;

QString Tr(const char* source) { return Translate(QString::fromUtf8(source)); }

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// The upper limit is applied first and zero last, so an empty list gives 0 rather than -1. Index 7
// with a count of 3 becomes 2.
int ClampIndex(int index, int count) {
  if (index > count - 1) index = count - 1;
  return index < 0 ? 0 : index;
}

// Writes the corrected index back into the class. An application without quick functions shows its
// bare name in both forms; otherwise the long form is the translated function with the application
// name in brackets.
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
  QStringList out;
  for (const std::string& label : foundation::AppQuickFuncs(appName.toStdString())) out << FromUtf8(label);
  return out;
}

QString MuxFuncClass::CurFuncName() {
  if (QuickFuncs.isEmpty()) return {};
  CurFuncIndex = ClampIndex(CurFuncIndex, QuickFuncs.size());
  return QuickFuncs[CurFuncIndex];
}

// The limit is the present list, so QuickFuncs must be filled before the index is set: with an
// empty list any index becomes 0.
void MuxFuncClass::SetCurFuncIndex(int index) { CurFuncIndex = ClampIndex(index, QuickFuncs.size()); }

Json::Value MuxFuncClass::ToJson() const { return foundation::MuxAppFuncClassToJson(ToRec()); }

bool MuxFuncClass::FromJson(const Json::Value& v) {
  // Parsing works on a copy, so a failed parse leaves this object as it was.
  foundation::ZMuxAppFuncClassRec rec = ToRec();
  if (!foundation::ParseMuxAppFuncClass(v, rec, kPresets)) return false;
  *this = FromRec(rec);
  return true;
}

// ToRec and FromRec must list the same fields. A field missing from either one falls back to its
// default each time FromJson rebuilds the object.
foundation::ZMuxAppFuncClassRec MuxFuncClass::ToRec() const {
  foundation::ZMuxAppFuncClassRec rec;
  rec.AppName = AppName.toStdString();
  for (const QString& f : QuickFuncs) rec.QuickFuncs.push_back(f.toStdString());
  rec.CurFuncIndex = CurFuncIndex;
  return rec;
}

MuxFuncClass MuxFuncClass::FromRec(const foundation::ZMuxAppFuncClassRec& rec) {
  MuxFuncClass c;
  c.AppName = FromUtf8(rec.AppName);
  for (const std::string& f : rec.QuickFuncs) c.QuickFuncs << FromUtf8(f);
  c.CurFuncIndex = rec.CurFuncIndex;
  return c;
}

// A new group is not empty: it takes its values from the foundation's fresh group with the
// presets.
MuxKeyGroup::MuxKeyGroup() : MuxKeyGroup(FromRec(foundation::FreshMuxKeyGroup(kPresets))) {}

Json::Value MuxKeyGroup::ToJson() const { return foundation::MuxKeyGroupToJson(ToRec()); }

bool MuxKeyGroup::FromJson(const Json::Value& v) {
  foundation::ZMuxKeyGroupRec rec = ToRec();
  if (!foundation::ParseMuxKeyGroup(v, rec, kPresets)) return false;
  *this = FromRec(rec);
  return true;
}

bool MuxKeyGroup::FromLayout(const Json::Value& v) {
  foundation::ZMuxKeyGroupRec rec = ToRec();
  // The layout form is parsed without the presets, unlike the full form.
  if (!foundation::ParseMuxKeyGroupLayout(v, rec)) return false;
  *this = FromRec(rec);
  return true;
}

foundation::ZMuxKeyGroupRec MuxKeyGroup::ToRec() const {
  foundation::ZMuxKeyGroupRec rec;
  rec.CurMuxFuncClass = CurMuxFuncClass;
  rec.AppName = AppName.toStdString();
  rec.DefaultFuncIndex = DefaultFuncIndex;
  rec.KeyL = KeyL;
  rec.KeyR = KeyR;
  rec.ModifyKeyForMouse = MouseModifyKey;
  rec.MultimediaFuncIndex = MultimediaFuncIndex;
  for (const MuxFuncClass& c : AppClasses) rec.AppClasses.push_back(c.ToRec());
  return rec;
}

MuxKeyGroup MuxKeyGroup::FromRec(const foundation::ZMuxKeyGroupRec& rec) {
  // The Blank constructor is needed here: the default constructor itself calls FromRec and would
  // recurse without end. It also leaves AppClasses empty, so the loop below adds the record's
  // classes and nothing else.
  MuxKeyGroup g{Blank{}};
  g.CurMuxFuncClass = rec.CurMuxFuncClass;
  g.AppName = FromUtf8(rec.AppName);
  g.DefaultFuncIndex = rec.DefaultFuncIndex;
  g.KeyL = rec.KeyL;
  g.KeyR = rec.KeyR;
  g.MouseModifyKey = rec.ModifyKeyForMouse;
  g.MultimediaFuncIndex = rec.MultimediaFuncIndex;
  for (const foundation::ZMuxAppFuncClassRec& c : rec.AppClasses) g.AppClasses.push_back(MuxFuncClass::FromRec(c));
  return g;
}

// Compares without regard to case or outer spaces, and the first match wins. The pointer leads
// into the AppClasses vector, so it must not be kept once classes are added or removed.
MuxFuncClass* MuxKeyGroup::FindAppClass(const QString& name) {
  const QString wanted = name.trimmed();
  for (MuxFuncClass& c : AppClasses) {
    if (c.AppName.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return &c;
  }
  return nullptr;
}

// Only the application class uses shortForm, and only that branch can change the group, by
// correcting the function index. An index out of range, an unknown class or an application that is
// not found gives the "no function" text.
QString MuxKeyGroup::CurFuncText(bool shortForm) {
  static const char* const defaults[] = {"画布缩放", "画布旋转", "画笔缩放", "上下滚动"};
  static const char* const media[] = {"上一曲/下一曲", "音量调节", "上一帧/下一帧"};
  switch (CurMuxFuncClass) {
    case kMuxClassDefault:
      return DefaultFuncIndex >= 0 && DefaultFuncIndex < 4 ? Tr(defaults[DefaultFuncIndex]) : Tr("无功能");
    case kMuxClassCustom: {
      const QString l = KeyListTextOf(KeyL);
      const QString r = KeyListTextOf(KeyR);
      // Each side is replaced on its own: with only KeyR set, the text is the "undefined" word, a
      // slash and the keys of KeyR.
      return (l.isEmpty() ? Tr("未定义") : l) + QChar('/') + (r.isEmpty() ? Tr("未定义") : r);
    }
    case kMuxClassMouse: {
      QString text;
      // The order is fixed as Alt, Ctrl, Shift, whatever the bits are: Ctrl with Shift gives
      // "Ctrl+Shift+" before the scroll text.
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

Json::Value sMuxKeyCfg::ToJson() const { return foundation::MKeyStateToJson(ToRec()); }

bool sMuxKeyCfg::FromJson(const Json::Value& v) {
  foundation::ZMKeyStateRec rec = ToRec();
  // Unlike the group and class versions, the record is taken over even when the parse reports
  // failure, so after false the object may hold values read before the failure.
  const bool ok = foundation::ParseMKeyState(v, rec, kPresets);
  *this = FromRec(rec);
  return ok;
}

bool sMuxKeyCfg::FromLayout(const Json::Value& v) {
  foundation::ZMKeyStateRec rec = ToRec();
  const bool ok = foundation::ParseMKeyLayout(v, rec);
  *this = FromRec(rec);
  return ok;
}

foundation::ZMKeyStateRec sMuxKeyCfg::ToRec() const {
  foundation::ZMKeyStateRec rec;
  rec.Number = Number;
  rec.CurGroupIndex = CurGroupIndex;
  rec.MKeyType = MKeyType;
  rec.Reverse = Reverse;
  rec.Sensibility = Sensibility;
  for (const auto& [name, group] : groups) rec.groups.emplace(name.toStdString(), group.ToRec());
  return rec;
}

sMuxKeyCfg sMuxKeyCfg::FromRec(const foundation::ZMKeyStateRec& rec) {
  sMuxKeyCfg cfg;
  cfg.Number = rec.Number;
  cfg.CurGroupIndex = rec.CurGroupIndex;
  cfg.MKeyType = rec.MKeyType;
  cfg.Reverse = rec.Reverse;
  cfg.Sensibility = rec.Sensibility;
  for (const auto& [name, group] : rec.groups) cfg.groups.emplace(FromUtf8(name), MuxKeyGroup::FromRec(group));
  return cfg;
}

// The pointer leads into the map and stays good while that group remains, even if others are
// added.
MuxKeyGroup* sMuxKeyCfg::FindGroup(int index) {
  if (index < 0) return nullptr;
  auto it = groups.find(FuncGroupName(index));
  return it == groups.end() ? nullptr : &it->second;
}

// On false the output is left untouched; CurFuncText relies on this.
bool sMuxKeyCfg::GetGroup(int index, MuxKeyGroup& out) const {
  if (index < 0) return false;
  auto it = groups.find(FuncGroupName(index));
  if (it == groups.end()) return false;
  out = it->second;
  return true;
}

// Adds a fresh group with the presets when the name is missing. Use FindGroup or GetGroup where a
// lookup must not enlarge the map.
MuxKeyGroup& sMuxKeyCfg::GetOrAddGroup(int index) { return groups[FuncGroupName(index)]; }

QString sMuxKeyCfg::CurFuncText() const {
  // Works on a copy, so an index corrected while making the text does not reach the stored group.
  // If the current group is missing, the text is that of a fresh group.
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
    // An application group is named by the application itself.
    case kMuxClassApp: return group.AppName;
    default: return {};
  }
}

QString MKeyName(int index) { return QStringLiteral("MKey%1").arg(index); }
// The name comes from the foundation, so groups are looked up under the same keys the records use.
QString FuncGroupName(int index) { return FromUtf8(foundation::FuncGroupKey(index)); }

// For rings, dials, sliders and scrollers only directions 0 and 1 have a text. A touch surface
// uses 0 to 12 as an index into the gestures, so 5 is the two-finger downward swipe. Anything else
// translates a null string.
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
