#pragma once
// ZKeyGroupDisplay: what the larger keypad's display shows — the name of a
// key group and its keys — written from the key-group packs of the settings
// application on the tablet's display worker, with the memory of what was
// last written so an unchanged pack writes nothing. Display worker only.

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/work_thread.h"

namespace penhost::input {

class ZDevConn;

inline constexpr uint32_t kGroupNameSettleMs = 1000;
inline constexpr uint32_t kKeyNameSettleMs = 100;
inline constexpr int kKeyGroupBoth = 0;
inline constexpr int kKeyGroupNameOnly = 1;
inline constexpr int kKeyGroupKeysOnly = 2;

// The predicate of PostCmdUnique: a queued key-group pack older than the new one.
bool IsSameKeyGroupPack(const foundation::ZCmdPack& newPack, const foundation::ZCmdPack& queued);

class ZKeyGroupDisplay {
 public:
  // Waits `ms`; false when the tablet is stopping (the pack is given up).
  using WaitFn = std::function<bool(uint32_t ms)>;

  void ShowKeyGroupNames(const Json::Value& payload, ZDevConn& conn, const WaitFn& wait);

 private:
  int64_t m_LastTime = 0;
  // What the keypad shows. The type is part of it: a pack that wrote only the
  // group name has not written the key names of the same contents.
  bool m_bWritten = false;
  int m_LastType = 0;
  int m_LastGroupNum = 0;
  std::string m_LastGroupName;
  std::string m_LastKeyText;
};

}  // namespace penhost::input
