#pragma once
// ZMKeyState: one dial or touch ring as configured by the user, with its
// function groups, read from a dial record of the key configuration.

#include "foundation/key_func_rec.h"

#include <json/value.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace penhost::settings {

inline constexpr int kMuxClassDefault = 1;
inline constexpr int kMuxClassCustom = 2;
inline constexpr int kMuxClassMouse = 3;
inline constexpr int kMuxClassMultimedia = 4;
inline constexpr int kMuxClassApp = 5;
inline constexpr int kMaxDefaultFuncIndex = 3;
inline constexpr int kMaxMultimediaFuncIndex = 2;
inline constexpr int kDefaultMKeyType = 4;
inline constexpr int kDefaultSensibility = 1;
inline constexpr uint16_t kDefaultMouseModifier = 1;

using ZMuxKeyList = foundation::ZMuxKeyListRec;

struct ZMuxAppFuncClass {
  std::string AppName;
  std::vector<std::string> QuickFuncs;
  int32_t CurFuncIndex = 0;
};

struct ZMuxKeyGroup {
  int32_t CurMuxFuncClass = kMuxClassDefault;
  std::string AppName;
  int32_t DefaultFuncIndex = 0;  // "Default"/"CurFuncIndex", 0..3
  ZMuxKeyList KeyL;              // "Custom": anticlockwise step
  ZMuxKeyList KeyR;              // "Custom": clockwise step
  uint16_t ModifyKeyForMouse = kDefaultMouseModifier;
  int32_t MultimediaFuncIndex = 0;  // "Multimedia"/"CurFuncIndex", 0..2
  std::vector<ZMuxAppFuncClass> AppClasses;

  // False for a group lacking a required member; classes that fail keep their defaults.
  bool FromJson(const Json::Value& obj);
  // The first application class whose trimmed name equals the trimmed `appName`, ignoring case.
  const ZMuxAppFuncClass* FindAppClass(const std::string& appName) const;
};

struct ZMKeyState {
  int32_t Number = 0;
  int32_t CurGroupIndex = 0;
  int32_t MKeyType = kDefaultMKeyType;
  bool Reverse = false;
  int32_t Sensibility = kDefaultSensibility;
  std::map<std::string, ZMuxKeyGroup> groups;  // "FuncGroup_%d" -> group

  // The group "FuncGroup_<number>"; null for a negative number or a missing group.
  const ZMuxKeyGroup* FindFuncGroup(int number) const;
};

// False for a record that lacks one of its five required members.
bool ParseMKeyState(const Json::Value& obj, ZMKeyState& out);

}  // namespace penhost::settings
