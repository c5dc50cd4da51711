#pragma once
// sMuxKeyCfg: the function groups of one dial, touch ring, slider or
// scroller, in the full JSON form Penpanel writes and Penhost reads, and the
// layout form found in default files; with the texts the pages show.

#include "penpanel/driverlink/key_func.h"

#include <json/value.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

namespace penpanel {

inline constexpr int kMuxClassNone = 0;
inline constexpr int kMuxClassDefault = 1;
inline constexpr int kMuxClassCustom = 2;
inline constexpr int kMuxClassMouse = 3;
inline constexpr int kMuxClassMultimedia = 4;
inline constexpr int kMuxClassApp = 5;

inline constexpr uint32_t kMKeyTypeDial = 4;
inline constexpr uint32_t kMKeyTypeTouchRing = 2;
inline constexpr uint32_t kMKeyTypeSlider = 1;
inline constexpr uint32_t kMKeyTypeScroller = 64;
inline constexpr uint32_t kMKeyTypeTouchSurface = 32;

// The application class of a group: one application's quick functions.
struct MuxFuncClass {
  QString AppName;
  QStringList QuickFuncs;
  int32_t CurFuncIndex = 0;

  QString CurFuncName();  // clamps the index; null when there are no functions
  void SetCurFuncIndex(int index);
  Json::Value ToJson() const;
  bool FromJson(const Json::Value& v);
};

// The built-in quick functions of an application (exact name); empty for others.
QStringList AppQuickFuncs(const QString& appName);

struct MuxKeyGroup {
  int32_t CurMuxFuncClass = kMuxClassNone;
  QString AppName;
  int32_t DefaultFuncIndex = 0;
  MuxKeyList KeyL;
  MuxKeyList KeyR;
  uint16_t MouseModifyKey = kModCtrl;
  int32_t MultimediaFuncIndex = 0;
  std::vector<MuxFuncClass> AppClasses;

  MuxKeyGroup();  // the five built-in application presets
  Json::Value ToJson() const;
  bool FromJson(const Json::Value& v);
  bool FromLayout(const Json::Value& v);
  MuxFuncClass* FindAppClass(const QString& name);
  QString CurFuncText(bool shortForm);
};

struct sMuxKeyCfg {
  int32_t Number = 0;
  int32_t CurGroupIndex = 0;
  uint32_t MKeyType = kMKeyTypeDial;
  bool Reverse = false;
  int32_t Sensibility = 1;
  std::map<QString, MuxKeyGroup> groups;

  Json::Value ToJson() const;
  bool FromJson(const Json::Value& v);
  bool FromLayout(const Json::Value& v);
  MuxKeyGroup* FindGroup(int index);
  bool GetGroup(int index, MuxKeyGroup& out) const;
  MuxKeyGroup& GetOrAddGroup(int index);
  QString CurFuncText() const;
};

QString MuxFuncClassName(const MuxKeyGroup& group);
QString MKeyName(int index);
QString FuncGroupName(int index);
QString DialDirectionText(uint32_t mkeyType, int direction);

}  // namespace penpanel
