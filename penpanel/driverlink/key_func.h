#pragma once
// sKeyFunc: the function of one express key, soft key, pen button or
// on-screen key, stored as the same JSON object in EKeySetting.dt and vk.js
// and read by Penhost; and the display texts the pages show for it.

#include "foundation/key_func_rec.h"
#include "penpanel/base/modifier_keys.h"

#include <json/value.h>

#include <QString>

#include <cstdint>
#include <vector>

namespace penpanel {

// EKFunc bits.
inline constexpr uint32_t kFuncCombo = 0x1;
inline constexpr uint32_t kFuncMouse = 0x2;
inline constexpr uint32_t kFuncTool = 0x4;
inline constexpr uint32_t kFuncRun = 0x8;
inline constexpr uint32_t kFuncMultimedia = 0x10;
inline constexpr uint32_t kFuncShowWnd = 0x20;
inline constexpr uint32_t kFuncPlugin = 0x40;
inline constexpr uint32_t kFuncPrecise = 0x80;
inline constexpr uint32_t kFuncPanScroll = 0x100;
inline constexpr uint32_t kFuncFixedPressure = 0x200;
inline constexpr uint32_t kFuncText = 0x400;
inline constexpr uint32_t kFuncVKeyBoard = 0x10000000;
inline constexpr uint32_t kFuncKeyGroup = 0x20000000;
inline constexpr uint32_t kFuncKeyGroupSwitch = 0x80000000;

inline constexpr int kShowFuncFresh = foundation::kShowFuncFresh;
// The model whose keys show their custom name alone.
inline constexpr const char* kCustomNameOnlyModel = "NORVI_DEV02";

struct sKeyFunc {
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
  std::vector<int32_t> Keys;
  QString Text;
  QString AppPath;
  QString CustomName;
  QString PluginAppPath;
  QString PluginCmd;

  // The shared record with these texts as UTF-8, and back.
  foundation::ZKeyFuncRec ToRec() const;
  static sKeyFunc FromRec(foundation::ZKeyFuncRec rec);
  // All eighteen members; "Keys" null when there are none.
  Json::Value ToJson() const { return foundation::KeyFuncToJson(ToRec()); }
  // Missing or mistyped members read as 0 or empty; always true.
  bool FromJson(const Json::Value& v);
  bool Equals(const sKeyFunc& o) const;
};

// A dial key list: a modifier mask and one-byte key codes.
using MuxKeyList = foundation::ZMuxKeyListRec;

QString ModifierText(uint16_t mask);
QString KeyComboText(const sKeyFunc& rec, bool shiftedForm);
QString KeyListText(uint32_t mask, const std::vector<uint8_t>& keys);
QString KeyListTextOf(const MuxKeyList& list);
QString KeyListTextOfRec(const MuxKeyList& rec);
// An empty `modelCode` means the current device's.
QString KeyFuncText(const sKeyFunc& rec, const QString& modelCode, bool shiftedForm);
QString PresetShortcutName(const sKeyFunc& rec);

}  // namespace penpanel
