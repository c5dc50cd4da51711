#pragma once
// ZTabletInfo and ZDevInfo: one device's identity and capabilities as read
// from its RD string (string 201) and information block (string 200), and the
// found device built from them. Also the two keys every other part uses: the
// device key (path "_" RD code) and the model code (customer "_" RD code).

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace penhost::input {

// Connection types of a found device.
inline constexpr int32_t kConnHid = 0;
inline constexpr int32_t kConnWinUsb = 1;
inline constexpr int32_t kConnBle = 2;

// MaxPressure a HID device reports as 0 stands for this.
inline constexpr uint16_t kHidDefaultMaxPressure = 0x1FFF;
inline constexpr size_t kInfoBlockSize = 16;
inline constexpr size_t kLegacyInfoBlockSize = 10;

struct ZTabletInfo {
  int32_t MaxX = 0;
  int32_t MaxY = 0;
  uint16_t MaxPressure = 0;
  uint16_t LPI = 0;
  uint16_t PenButtons = 0;
  uint16_t ExpressKeys = 0;
  uint16_t SoftKeys = 0;
  uint8_t TabletFunction = 0;
  uint8_t ProductType = 0;
  uint8_t PenAngel = 0;
  std::string strCustomerCode;
  std::string strRDCode;
  std::string strFirmwareDate;
  std::string strRDCodeOrg;
  bool BluetoothConnected = false;

  Json::Value ToJson() const;
};

struct ZDevInfo {
  std::string path;
  int32_t type = kConnHid;
  ZTabletInfo info;
  std::string featurePath;  // HID feature collection of the same device, or empty

  ZDevInfo() = default;
  ZDevInfo(std::string devPath, int32_t connType, const ZTabletInfo& tabletInfo);

  std::string GetPathKey() const;
};

// Customer code "_" RD code, upper-cased.
std::string ModelCode(const ZTabletInfo& info);
void UpperCaseCodes(ZTabletInfo& info);

// Splits the RD string into customer code, RD code (also into strRDCodeOrg)
// and firmware date at the separators (any character that is neither a letter
// nor a digit). Text stops at the first NUL; missing parts stay empty.
void ParseRDString(std::string_view text, ZTabletInfo& info);
// The RD string as UTF-16LE bytes (HID and vendor USB); at most `bytes.size()/2` units.
void ParseRDStringUtf16(std::span<const uint8_t> bytes, ZTabletInfo& info);

// The 16-byte information block. False (and nothing changed) when shorter.
bool ParseInfoBlock(std::span<const uint8_t> payload, ZTabletInfo& info);
// The legacy block of vendor USB string 100. False when shorter than 10 bytes.
bool ParseLegacyInfoBlock(std::span<const uint8_t> payload, ZTabletInfo& info);

}  // namespace penhost::input
