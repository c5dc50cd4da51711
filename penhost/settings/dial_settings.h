#pragma once
// ZDialSettings: the dial look-ups of the key configuration (records, current
// function group, keys of a group) and the write-back of the group the device
// steps to. Every call holds the key configuration's lock.

#include "penhost/settings/dial_state.h"

#include <string_view>

namespace penhost::settings {

class ZEKeyCfg;
struct ZKeyFunc;

inline constexpr int kMaxFuncGroups = 4;

class ZDialSettings {
 public:
  explicit ZDialSettings(ZEKeyCfg& cfg);

  bool GetMKeyState(std::string_view modelCode, std::string_view appPath, int dial,
                    ZMKeyState& out) const;
  int GetMKeyCurGroupIndex(std::string_view modelCode, std::string_view appPath, int dial) const;
  // Steps the dial's group forward or back, wrapping within `groupCount` groups
  // (the dial's FuncGroupCount; values outside 1..4 count as 4), stores it and
  // writes the file back.
  bool SetMKeyCurGroupIndex(std::string_view modelCode, std::string_view appPath, int dial,
                            bool forward, int& newIndex, int groupCount = kMaxFuncGroups);
  bool GetMKeyGroupKeyFunc(std::string_view modelCode, std::string_view appPath, int dial,
                           int group, int keyIndex, ZKeyFunc& out) const;

 private:
  ZEKeyCfg& m_Cfg;
};

}  // namespace penhost::settings
