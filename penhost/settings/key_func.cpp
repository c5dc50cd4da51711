#include "penhost/settings/key_func.h"

#include "foundation/json_util.h"

namespace penhost::settings {

namespace fj = foundation::json;

bool ParseKeyFunc(const Json::Value& obj, ZKeyFunc& out) {
  out.Keys.clear();
  // EKFunc is read 64 bits wide so 0x80000000 keeps its top bit.
  out.EKFunc = static_cast<uint32_t>(fj::GetInt64(obj, "EKFunc"));
  out.mekIndex = fj::GetInt(obj, "mekIndex");
  out.CombKeyMask = static_cast<uint16_t>(fj::GetInt(obj, "CombKeyMask"));
  const Json::Value& keys = fj::Member(obj, "Keys");
  if (keys.isArray()) {
    for (Json::ArrayIndex i = 0; i < keys.size(); ++i)
      out.Keys.push_back(static_cast<uint8_t>(fj::AsInt(keys[i])));
  }
  out.MouseKeyFun = fj::GetInt(obj, "MouseKeyFun");
  out.ModifyKeyForMouse = static_cast<uint16_t>(fj::GetInt(obj, "ModifyKeyForMouse"));
  out.ToolFun = fj::GetInt(obj, "ToolFun");
  out.Multimedia = fj::GetInt(obj, "Multimedia");
  out.ShowFunc = fj::GetInt(obj, "ShowFunc");
  out.KeyGroupNum = fj::GetInt(obj, "KeyGroupNum");
  out.VKeyBoardNum = fj::GetInt(obj, "VKeyBoardNum");
  out.PreciseV = fj::GetInt(obj, "PreciseV");
  out.ScrollV = fj::GetInt(obj, "ScrollV");
  out.Text = fj::GetString(obj, "Text");
  out.AppPath = fj::GetString(obj, "AppPath");
  out.PluginAppPath = fj::GetString(obj, "PluginAppPath");
  out.PluginCmd = fj::GetString(obj, "PluginCmd");
  return true;
}

}  // namespace penhost::settings
