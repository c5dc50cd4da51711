#pragma once
// The key-function record of EKeySetting.dt (and of vk.js and the multimedia
// keys of TabletCfg.dt): the function the user gave one key or button, one
// reader and writer of its JSON object for every program; a dial's key list;
// and the text form in which both Penhost and Penpanel write EKeySetting.dt.

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

namespace foundation {

// A new record shows the key-value view (ShowFunc 2) until read.
inline constexpr int32_t kShowFuncFresh = 2;

struct ZKeyFuncRec {
  uint32_t EKFunc = 0;
  int32_t MouseKeyFun = 0;
  uint16_t ModifyKeyForMouse = 0;
  int32_t ToolFun = 0;
  int32_t Multimedia = 0;
  int32_t ShowFunc = kShowFuncFresh;
  int32_t PreciseV = 0;
  int32_t ScrollV = 0;
  int32_t KeyGroupNum = 0;
  int32_t VKeyBoardNum = 0;
  int32_t mekIndex = 0;
  uint16_t CombKeyMask = 0;
  // As stored: a value above 255 is written back unchanged; key injection
  // takes the low eight bits (KeyCodeBytes).
  std::vector<int32_t> Keys;
  std::string Text;
  std::string AppPath;
  std::string CustomName;
  std::string PluginAppPath;
  std::string PluginCmd;

  bool operator==(const ZKeyFuncRec&) const = default;
};

// Fills `out` from a record; missing or mistyped members read as 0 or empty
// (so ShowFunc becomes 0). "EKFunc" keeps the low 32 bits of a 64-bit read,
// so 2147483648 is 0x80000000. Always true.
bool ParseKeyFunc(const Json::Value& obj, ZKeyFuncRec& out);

// All eighteen members; "Keys" null when there are none.
Json::Value KeyFuncToJson(const ZKeyFuncRec& rec);

// The low eight bits of each key code, in order: the virtual keys a
// combination presses.
std::vector<uint8_t> KeyCodeBytes(const std::vector<int32_t>& keys);

// A dial's key list ("KeyL"/"KeyR" of a custom function group): a modifier
// mask and one-byte key codes.
struct ZMuxKeyListRec {
  uint32_t ModifyKey = 0;
  std::vector<uint8_t> Keys;

  bool operator==(const ZMuxKeyListRec&) const = default;
};

// Empties `out`, then fills it; false (and `out` empty) when `obj` has no
// "ModifyKey". Codes keep their low eight bits; a "Keys" that is no array is none.
bool ParseMuxKeyList(const Json::Value& obj, ZMuxKeyListRec& out);
// "ModifyKey" and, when there are codes, "Keys".
Json::Value MuxKeyListToJson(const ZMuxKeyListRec& list);

// EKeySetting.dt as written: compact UTF-8 JSON, members in byte order,
// numbers with 16 significant digits, then one zero byte.
std::string EKeySettingText(const Json::Value& doc);

}  // namespace foundation
