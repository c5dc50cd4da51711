#pragma once
// ZKeyFunc: the function the user assigned to one key or button, as stored in
// the key-function records of EKeySetting.dt and TabletCfg.dt.

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

namespace penhost::settings {

// A new record shows the key-function notice (ShowFunc 2) until read.
inline constexpr int32_t kDefaultShowFunc = 2;

struct ZKeyFunc {
  uint32_t EKFunc = 0;
  uint16_t ModifyKeyForMouse = 0;
  int32_t MouseKeyFun = 0;
  int32_t ToolFun = 0;
  int32_t Multimedia = 0;
  int32_t ShowFunc = kDefaultShowFunc;
  int32_t PreciseV = 0;
  int32_t ScrollV = 0;
  int32_t KeyGroupNum = 0;
  int32_t VKeyBoardNum = 0;
  int32_t mekIndex = 0;
  uint16_t CombKeyMask = 0;
  std::vector<uint8_t> Keys;
  std::string Text;
  std::string AppPath;
  std::string PluginAppPath;
  std::string PluginCmd;

  bool operator==(const ZKeyFunc&) const = default;
};

// Fills `out` from a record; missing or wrongly typed members read as 0 or
// empty (so ShowFunc becomes 0). Always true.
bool ParseKeyFunc(const Json::Value& obj, ZKeyFunc& out);

}  // namespace penhost::settings
