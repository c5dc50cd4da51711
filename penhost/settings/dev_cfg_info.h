#pragma once
// ZDevCfgInfo: what one model has (keys, dials, display, battery, Bluetooth,
// product names), read from its member of TabletCfg.dt.

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

namespace penhost::settings {

struct ZKeyFunc;

struct ZMKeyConfig {
  int32_t FuncGroupCount = 0;
  int32_t MKeyType = 0;
  bool operator==(const ZMKeyConfig&) const = default;
};

struct ZDevCfgInfo {
  bool EnablePenKey0 = false;
  bool IsTouchHKey = false;
  bool LCD = false;
  bool Dormant = false;
  bool battery = false;
  bool bluetooth = false;
  bool isMonitor = false;
  bool bOSD = false;
  bool isTouchMonitor = false;
  bool bMultimedia = false;
  bool mouseModel = false;
  bool HideEnableHKey = false;
  Json::Value Multimedia;  // the model's "Multimedia" object as stored
  int32_t hkeyNum = 0;
  int32_t skeyNum = 0;
  int32_t PenKeyCount = 0;
  int32_t mkeyNum = 0;
  std::vector<ZMKeyConfig> MKeys;  // one per dial, in dial order
  std::string penModel;
  std::string ProductName;
  std::string ProductName_Abroad;

  // The function of the multimedia key that reports `keyCode`.
  bool FindMultimediaKey(int keyCode, ZKeyFunc& out) const;
};

// Fills `out` from a model's member; missing members read as false, 0 or empty.
void ParseDevCfgInfo(const Json::Value& member, ZDevCfgInfo& out);

}  // namespace penhost::settings
