#pragma once
// ZDialSettings: the dial look-ups of the key configuration (records, current
// function group, keys of a group) and the write-back of the group the device
// steps to. Every call holds the key configuration's lock.

#include "penhost/settings/dial_state.h"
#include "penhost/settings/key_func.h"

#include <string_view>

namespace penhost::settings {

class ZEKeyCfg;
class ZTabletDesc;

inline constexpr int kMaxFuncGroups = 4;

// The function groups dial `dial` of `modelCode` has (its FuncGroupCount in
// the tablet descriptions); kMaxFuncGroups when the model or dial is unknown.
int DialGroupCount(const ZTabletDesc& desc, std::string_view modelCode, int dial);

class ZDialSettings {
 public:
  explicit ZDialSettings(ZEKeyCfg& cfg);

  bool GetMKeyState(std::string_view modelCode, std::string_view appPath, int dial,
                    ZMKeyState& out) const;
  int GetMKeyCurGroupIndex(std::string_view modelCode, std::string_view appPath, int dial) const;
  // Steps the dial's group forward or back, wrapping within `groupCount` groups
  // (the dial's FuncGroupCount, DialGroupCount; values outside 1..4 count as
  // 4), stores it and writes the file back.
  bool SetMKeyCurGroupIndex(std::string_view modelCode, std::string_view appPath, int dial,
                            bool forward, int& newIndex, int groupCount);
  bool GetMKeyGroupKeyFunc(std::string_view modelCode, std::string_view appPath, int dial,
                           int group, int keyIndex, ZKeyFunc& out) const;

 private:
  ZEKeyCfg& m_Cfg;
};

}  // namespace penhost::settings
