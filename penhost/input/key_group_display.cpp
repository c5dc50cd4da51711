#include "penhost/input/key_group_display.h"

#include "foundation/json_helpers.h"
#include "penhost/input/dev_conn.h"
#include "penhost/input/tablet_obj.h"

namespace penhost::input {

namespace json = foundation::json;

namespace {

bool HasTime(const foundation::ZCmdPack& pack) {
  return pack.nCmd == kPackKeyGroupShow && json::Member(pack.jsData, "Time").isNumeric();
}

}  // namespace

bool IsSameKeyGroupPack(const foundation::ZCmdPack& newPack, const foundation::ZCmdPack& queued) {
  if (!HasTime(newPack) || !HasTime(queued)) return false;
  return json::GetInt64(queued.jsData, "Time") < json::GetInt64(newPack.jsData, "Time");
}

void ZKeyGroupDisplay::ShowKeyGroupNames(const Json::Value& payload, ZDevConn& conn, const WaitFn& wait) {
  if (!payload.isObject() || !payload.isMember("Time")) return;
  const int64_t time = json::GetInt64(payload, "Time");
  if (time < m_LastTime) return;
  if (!payload.isMember("GroupNum") || !payload.isMember("GroupName") || !payload.isMember("KeyText")) return;
  // Only a complete pack moves the time on: a malformed one with a far
  // future time must not shut out every later pack.
  m_LastTime = time;

  const int type = json::GetInt(payload, "Type");
  const int groupNum = json::GetInt(payload, "GroupNum");
  const std::string groupName = json::GetString(payload, "GroupName");
  const Json::Value& keyText = json::Member(payload, "KeyText");
  const std::string keyTextString = json::ToCompact(keyText);
  if (m_bWritten && type == m_LastType && groupNum == m_LastGroupNum && groupName == m_LastGroupName &&
      keyTextString == m_LastKeyText) {
    return;
  }

  if (type == kKeyGroupBoth || type == kKeyGroupNameOnly) {
    if (!conn.PadB_SetGroupName(groupNum, groupName)) return;
    if (!wait(kGroupNameSettleMs)) return;
  }
  if ((type == kKeyGroupBoth || type == kKeyGroupKeysOnly) && keyText.isArray()) {
    for (Json::ArrayIndex i = 0; i < keyText.size(); ++i) {
      if (!conn.PadB_SetEKeyName(groupNum, static_cast<int>(i), json::AsString(keyText[i]))) return;
      if (!wait(kKeyNameSettleMs)) return;
    }
  }
  m_bWritten = true;
  m_LastType = type;
  m_LastGroupNum = groupNum;
  m_LastGroupName = groupName;
  m_LastKeyText = keyTextString;
}

}  // namespace penhost::input
