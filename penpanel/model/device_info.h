#pragma once
// DeviceInfo, one connected device as Penhost's tablet information describes
// it, and ZDevSet, the connected devices by UUID.

#include <json/value.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

namespace penpanel {

// Capability bits.
inline constexpr uint32_t kCapMonitor = 0x1;
inline constexpr uint32_t kCapOSD = 0x2;
inline constexpr uint32_t kCapLCD = 0x4;
inline constexpr uint32_t kCapDormant = 0x8;
inline constexpr uint32_t kCapBluetooth = 0x10;
inline constexpr uint32_t kCapBattery = 0x20;
inline constexpr uint32_t kCapMultimedia = 0x200;
inline constexpr uint32_t kCapTouchHKey = 0x400;
inline constexpr uint32_t kCapTouchMonitor = 0x800;
// Model codes this short are refused.
inline constexpr int kMinModelCodeLength = 7;

struct DeviceInfo {
  int32_t maxX = 0;
  int32_t maxY = 0;
  int32_t maxP = 0;
  int32_t hkeyNum = 0;
  int32_t skeyNum = 0;
  int32_t dialNum = 0;
  int32_t penKeyNum = 0;
  uint32_t caps = 0;
  bool bluetoothConnected = false;
  QString rdCodeRaw;
  QString modelCode;
  QString penType;
  QString firmware;
  QString uuid;
  // One type per dial (the dial count of "MKeyCfg", not a fixed five).
  std::vector<int32_t> dialTypes;
  Json::Value multimedia;
  QString productName;
  QString productNameAbroad;
  int32_t penId = 0;

  void FromJson(const Json::Value& info);
  // The product name for the user's language.
  QString DisplayName() const;
  bool GetMultimediaKeyFuncType(int keyCode, int& funcType) const;
  // The dial type at `index`; 0 beyond the dials.
  int32_t DialType(int index) const;
  // The model comes with a pen (a keypad has none, and so no pen settings).
  bool HasPen() const { return !penType.isEmpty(); }
};

class ZDevSet {
 public:
  bool AddDev(const DeviceInfo& info);
  bool FindDev(const QString& uuid, DeviceInfo& out) const;
  void RemoveDev(const QString& uuid);
  QStringList Keys() const;
  bool Empty() const { return m_Devs.empty(); }

 private:
  std::map<QString, DeviceInfo> m_Devs;
};

}  // namespace penpanel
