#include "penhost/settings/dev_cfg_info.h"

#include "foundation/json_util.h"
#include "penhost/settings/key_func.h"

#include <string>

namespace penhost::settings {

namespace fj = foundation::json;

namespace {
// More dials than any tablet carries means a damaged table, not a device.
constexpr int32_t kMaxDials = 64;
}  // namespace

bool ZDevCfgInfo::FindMultimediaKey(int keyCode, ZKeyFunc& out) const {
  if (!Multimedia.isObject()) return false;
  int count = fj::GetInt(Multimedia, "KeyCount");
  for (int i = 0; i < count; ++i) {
    const Json::Value& key = fj::Member(Multimedia, ("Key" + std::to_string(i)).c_str());
    if (!key.isObject()) continue;
    const Json::Value& code = fj::Member(key, "KeyCode");
    if (!code.isNumeric() || fj::AsInt64(code) != keyCode) continue;
    return ParseKeyFunc(fj::Member(key, "EKInfo"), out);
  }
  return false;
}

void ParseDevCfgInfo(const Json::Value& m, ZDevCfgInfo& out) {
  out.EnablePenKey0 = fj::GetBool(m, "EnablePenKey0");
  out.IsTouchHKey = fj::GetBool(m, "IsTouchHKey");
  out.LCD = fj::GetBool(m, "LCD");
  out.Dormant = fj::GetBool(m, "Dormant");
  out.battery = fj::GetBool(m, "battery");
  out.bluetooth = fj::GetBool(m, "bluetooth");
  out.isMonitor = fj::GetBool(m, "isMonitor");
  out.bOSD = fj::GetBool(m, "bOSD");
  out.isTouchMonitor = fj::GetBool(m, "isTouchMonitor");
  out.bMultimedia = fj::GetBool(m, "bMultimedia");
  out.mouseModel = fj::GetBool(m, "mouseModel");
  out.HideEnableHKey = fj::GetBool(m, "HideEnableHKey");
  out.Multimedia = fj::Member(m, "Multimedia");
  out.hkeyNum = fj::GetInt(m, "hkeyNum");
  out.skeyNum = fj::GetInt(m, "skeyNum");
  out.PenKeyCount = fj::GetInt(m, "PenKeyCount");
  out.mkeyNum = fj::GetInt(m, "mkeyNum");
  out.penModel = fj::GetString(m, "penModel");
  out.ProductName = fj::GetString(m, "ProductName");
  out.ProductName_Abroad = fj::GetString(m, "ProductName_Abroad");
  out.MKeys.clear();
  const Json::Value& dials = fj::Member(m, "MKeyConfig");
  for (int i = 0; i < out.mkeyNum && i < kMaxDials; ++i) {
    const Json::Value& dial = fj::Member(dials, ("MKey" + std::to_string(i)).c_str());
    out.MKeys.push_back({fj::GetInt(dial, "FuncGroupCount"), fj::GetInt(dial, "MKeyType")});
  }
}

}  // namespace penhost::settings
