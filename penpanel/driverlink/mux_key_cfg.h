#pragma once
// sMuxKeyCfg: the function groups of one dial, touch ring, slider or
// scroller, with the texts the pages show. The JSON forms (the full form
// Penpanel writes and Penhost reads, the layout form of default files) are
// read and written through the shared dial record, with the built-in quick
// functions of each application class.

#include "foundation/mux_key_rec.h"
#include "penpanel/driverlink/key_func.h"

#include <json/value.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

namespace penpanel {

using foundation::kMuxClassApp;
using foundation::kMuxClassCustom;
using foundation::kMuxClassDefault;
using foundation::kMuxClassMouse;
using foundation::kMuxClassMultimedia;
using foundation::kMuxClassNone;

using foundation::kMKeyTypeDial;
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

  foundation::ZMuxAppFuncClassRec ToRec() const;
  static MuxFuncClass FromRec(const foundation::ZMuxAppFuncClassRec& rec);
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
  foundation::ZMuxKeyGroupRec ToRec() const;
  static MuxKeyGroup FromRec(const foundation::ZMuxKeyGroupRec& rec);
  MuxFuncClass* FindAppClass(const QString& name);
  QString CurFuncText(bool shortForm);

 private:
  struct Blank {};
  explicit MuxKeyGroup(Blank) {}  // no application classes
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
  foundation::ZMKeyStateRec ToRec() const;
  static sMuxKeyCfg FromRec(const foundation::ZMKeyStateRec& rec);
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
