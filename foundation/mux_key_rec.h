#pragma once
// The dial record of EKeySetting.dt ("MKeys"/"MKey<n>"): one dial, touch
// ring, slider or scroller with its function groups, each offering five
// classes of function. One reader and one writer for every program; where
// the programs want different things of the application classes, the reader
// takes an AppClassReading.

#include "foundation/key_func_rec.h"

#include <json/value.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

inline constexpr int kMuxClassNone = 0;
inline constexpr int kMuxClassDefault = 1;
inline constexpr int kMuxClassCustom = 2;
inline constexpr int kMuxClassMouse = 3;
inline constexpr int kMuxClassMultimedia = 4;
inline constexpr int kMuxClassApp = 5;
inline constexpr int kMaxDefaultFuncIndex = 3;
inline constexpr int kMaxMultimediaFuncIndex = 2;
inline constexpr uint32_t kMKeyTypeDial = 4;
inline constexpr int32_t kDefaultSensibility = 1;
inline constexpr uint16_t kDefaultMouseModifier = 1;  // Ctrl
// A layout's group count beyond this is a damaged file, not a request for a long loop.
inline constexpr int kMaxLayoutGroups = 64;

// One application's quick functions (class 5).
struct ZMuxAppFuncClassRec {
  std::string AppName;
  std::vector<std::string> QuickFuncs;
  int32_t CurFuncIndex = 0;

  bool operator==(const ZMuxAppFuncClassRec&) const = default;
};

struct ZMuxKeyGroupRec {
  int32_t CurMuxFuncClass = kMuxClassDefault;
  std::string AppName;
  int32_t DefaultFuncIndex = 0;  // "Default"/"CurFuncIndex", 0..3
  ZMuxKeyListRec KeyL;           // "Custom": anticlockwise step
  ZMuxKeyListRec KeyR;           // "Custom": clockwise step
  uint16_t ModifyKeyForMouse = kDefaultMouseModifier;
  int32_t MultimediaFuncIndex = 0;  // "Multimedia"/"CurFuncIndex", 0..2
  std::vector<ZMuxAppFuncClassRec> AppClasses;

  // The first application class whose blank-trimmed name equals the trimmed
  // `appName`, ignoring ASCII case.
  const ZMuxAppFuncClassRec* FindAppClass(std::string_view appName) const;

  bool operator==(const ZMuxKeyGroupRec&) const = default;
};

struct ZMKeyStateRec {
  int32_t Number = 0;
  int32_t CurGroupIndex = 0;
  uint32_t MKeyType = kMKeyTypeDial;
  bool Reverse = false;
  int32_t Sensibility = kDefaultSensibility;
  std::map<std::string, ZMuxKeyGroupRec> groups;  // "FuncGroup_<n>" -> group

  // The group "FuncGroup_<number>"; null for a negative number or a missing group.
  const ZMuxKeyGroupRec* FindFuncGroup(int number) const;

  bool operator==(const ZMKeyStateRec&) const = default;
};

// What a program takes from the application classes of a group.
enum class AppClassReading {
  // The stored "QuickFuncs", which a class needs (an array): the functions a
  // turn runs. Groups start as ZMuxKeyGroupRec{}: class 1, no application classes.
  StoredQuickFuncs,
  // The built-in quick functions of the class's application name; a stored
  // list is not read. Groups start with class 0 and the five built-in
  // applications: the labels the dial editor offers.
  PresetQuickFuncs,
};

// The built-in quick functions (UTF-8 source texts) of an application, by
// exact name; empty for any other name.
std::vector<std::string> AppQuickFuncs(std::string_view appName);
// The group every group of a record is read over.
ZMuxKeyGroupRec FreshMuxKeyGroup(AppClassReading reading);
// "FuncGroup_<index>".
std::string FuncGroupKey(int index);

// Reads an application class over `out`; false (out unchanged) unless `obj`
// has "MuxFuncClass" 5, "AppName" and "CurFuncIndex" (and, for stored quick
// functions, an array "QuickFuncs"; non-text entries read as empty).
bool ParseMuxAppFuncClass(const Json::Value& obj, ZMuxAppFuncClassRec& out, AppClassReading reading);

// Reads a group over `out`: false unless "CurMuxFuncClass", "AppName",
// "Default", "Custom", "Mouse" and "Multimedia" are present. A class object
// of the wrong "MuxFuncClass" or without its members leaves that class as it
// was; each of "KeyL"/"KeyR" is read on its own (one without "ModifyKey" is
// empty); a "Mouse" class without "ModifyKeyForMouse" has no modifier; the
// indexes are clamped to 0..3 and 0..2. When "vectsAppFuncClass" is an array
// its valid classes replace the group's; otherwise the group keeps its own.
bool ParseMuxKeyGroup(const Json::Value& obj, ZMuxKeyGroupRec& out, AppClassReading reading);

// A group of the layout form, over `out`: false unless "CurMuxFuncClass",
// "Default", "Custom", "Mouse" and "Multimedia" are present; reads the class
// number and the four classes as ParseMuxKeyGroup does.
bool ParseMuxKeyGroupLayout(const Json::Value& obj, ZMuxKeyGroupRec& out);

// Empties the groups; false unless "Number", "CurGroupIndex", "MKeyType",
// "Reverse" and "Sensibility" are all present. Each member of "mapMuxFunc"
// that reads as a group (over FreshMuxKeyGroup) is kept under its name.
bool ParseMKeyState(const Json::Value& obj, ZMKeyStateRec& out, AppClassReading reading);

// The layout form of default files: {"MKeyType", "FuncGroupCount",
// "group<i>"...}, groups without "AppName" or application classes (they keep
// the built-in ones: groups start as FreshMuxKeyGroup(PresetQuickFuncs)).
// Empties the groups; false unless "MKeyType" and "FuncGroupCount" are
// present; Number and CurGroupIndex 0, Reverse false, Sensibility 1;
// "group<i>" becomes "FuncGroup_<i>".
bool ParseMKeyLayout(const Json::Value& obj, ZMKeyStateRec& out);

// The full form; "QuickFuncs", "vectsAppFuncClass" and "mapMuxFunc" are
// absent when empty.
Json::Value MuxAppFuncClassToJson(const ZMuxAppFuncClassRec& cls);
Json::Value MuxKeyGroupToJson(const ZMuxKeyGroupRec& group);
Json::Value MKeyStateToJson(const ZMKeyStateRec& state);

}  // namespace foundation
