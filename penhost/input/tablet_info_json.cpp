#include "penhost/input/tablet_info_json.h"

#include "penhost/settings/tablet_desc.h"

namespace penhost::input {

namespace {

Json::Value BuildModelJson(const ZTabletInfo& info, const settings::ZDevCfgInfo& cfg) {
  const std::string model = ModelCode(info);
  Json::Value v(Json::objectValue);
  v["hbtnNum"] = cfg.hkeyNum;
  v["sbtnNum"] = cfg.skeyNum;
  v["pbtnNum"] = cfg.PenKeyCount;
  v["bMonitor"] = cfg.isMonitor;
  v["bIsTouchMonitor"] = cfg.isTouchMonitor;
  v["bOSD"] = cfg.bOSD;
  v["bBluetooth"] = cfg.bluetooth;
  v["bBattery"] = cfg.battery;
  v["bLCD"] = cfg.LCD;
  v["bDormant"] = cfg.Dormant;
  v["bIsTouchHKey"] = cfg.IsTouchHKey;
  v["bMultimedia"] = cfg.bMultimedia;
  v["Multimedia"] = cfg.Multimedia;
  v["sRDCodeOrg"] = info.strCustomerCode + "_" + info.strRDCodeOrg;
  v["sDevType"] = model;
  v["sDevVer"] = info.strFirmwareDate;
  v["UUID"] = model;
  v["sPenType"] = cfg.penModel;
  v["sProductName"] = cfg.ProductName;
  v["sProductName_Abroad"] = cfg.ProductName_Abroad;
  Json::Value dials(Json::arrayValue);
  for (const settings::ZMKeyConfig& dial : cfg.MKeys) {
    Json::Value d(Json::objectValue);
    d["MKeyType"] = dial.MKeyType;
    d["FuncGroupCount"] = dial.FuncGroupCount;
    dials.append(d);
  }
  v["MKeyCfg"] = dials;
  return v;
}

}  // namespace

Json::Value ZTabletInfoJson::TabletInfoToJson(const ZTabletInfo& info) {
  const std::string key = ModelCode(info) + "_" + info.strFirmwareDate;
  Json::Value v;
  {
    std::lock_guard guard(m_Lock);
    auto it = m_Cache.find(key);
    if (it == m_Cache.end()) {
      settings::ZDevCfgInfo cfg;
      m_Desc.GetDevCfgInfo(ModelCode(info), cfg);  // an unknown model gives the zero record
      it = m_Cache.emplace(key, BuildModelJson(info, cfg)).first;
    }
    v = it->second;
  }
  // The device's own limits and connection are never taken from another
  // device of the same model.
  v["maxX"] = info.MaxX;
  v["maxY"] = info.MaxY;
  v["maxP"] = info.MaxPressure;
  v["BluetoothConnected"] = info.BluetoothConnected ? 1 : 0;
  return v;
}

}  // namespace penhost::input
