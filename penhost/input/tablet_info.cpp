#include "penhost/input/tablet_info.h"

#include <cctype>

#include "foundation/text_convert.h"

namespace penhost::input {

namespace {

uint32_t Le24(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool IsCodeChar(unsigned char c) { return std::isalnum(c) || c >= 0x80; }

std::string UpperAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

Json::Value ZTabletInfo::ToJson() const {
  Json::Value v(Json::objectValue);
  v["MaxX"] = MaxX;
  v["MaxY"] = MaxY;
  v["MaxPressure"] = MaxPressure;
  v["LPI"] = LPI;
  v["PenButtons"] = PenButtons;
  v["ExpressKeys"] = ExpressKeys;
  v["SoftKeys"] = SoftKeys;
  v["TabletFunction"] = TabletFunction;
  v["ProductType"] = ProductType;
  v["PenAngel"] = PenAngel;
  v["BluetoothConnected"] = BluetoothConnected ? 1 : 0;
  v["strCustomerCode"] = strCustomerCode;
  v["strRDCode"] = strRDCode;
  v["strRDCodeOrg"] = strRDCodeOrg;
  v["strFirmwareDate"] = strFirmwareDate;
  return v;
}

ZDevInfo::ZDevInfo(std::string devPath, int32_t connType, const ZTabletInfo& tabletInfo)
    : path(std::move(devPath)), type(connType), info(tabletInfo) {
  info.BluetoothConnected = (type == kConnBle);
}

std::string ZDevInfo::GetPathKey() const { return path + "_" + info.strRDCode; }

std::string ModelCode(const ZTabletInfo& info) {
  return UpperAscii(info.strCustomerCode + "_" + info.strRDCode);
}

void UpperCaseCodes(ZTabletInfo& info) {
  info.strCustomerCode = UpperAscii(info.strCustomerCode);
  info.strRDCode = UpperAscii(info.strRDCode);
}

void ParseRDString(std::string_view text, ZTabletInfo& info) {
  text = text.substr(0, text.find('\0'));
  std::string parts[3];
  size_t part = 0;
  bool inRun = false;
  for (char ch : text) {
    if (IsCodeChar(static_cast<unsigned char>(ch))) {
      if (!inRun && part < 3 && !parts[part].empty()) ++part;
      if (part >= 3) break;
      parts[part] += ch;
      inRun = true;
    } else {
      inRun = false;
    }
  }
  info.strCustomerCode = parts[0];
  info.strRDCode = parts[1];
  info.strRDCodeOrg = parts[1];
  info.strFirmwareDate = parts[2];
}

void ParseRDStringUtf16(std::span<const uint8_t> bytes, ZTabletInfo& info) {
  const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size() & ~size_t{1});
  std::u16string wide = foundation::Utf16LeToWide(raw);
  wide = wide.substr(0, wide.find(u'\0'));
  ParseRDString(foundation::WideToUtf8(wide), info);
}

bool ParseInfoBlock(std::span<const uint8_t> payload, ZTabletInfo& info) {
  if (payload.size() < kInfoBlockSize) return false;
  const uint8_t* p = payload.data();
  info.MaxX = static_cast<int32_t>(Le24(p));
  info.MaxY = static_cast<int32_t>(Le24(p + 3));
  info.MaxPressure = Le16(p + 6);
  info.LPI = Le16(p + 8);
  info.PenButtons = p[10];
  info.ExpressKeys = p[11];
  info.SoftKeys = p[12];
  info.TabletFunction = p[13];
  info.ProductType = p[14];
  info.PenAngel = p[15];
  return true;
}

bool ParseLegacyInfoBlock(std::span<const uint8_t> payload, ZTabletInfo& info) {
  if (payload.size() < kLegacyInfoBlockSize) return false;
  const uint8_t* p = payload.data();
  info.MaxX = Le16(p);
  info.MaxY = Le16(p + 2);
  info.PenButtons = p[4];
  info.MaxPressure = Le16(p + 6);
  info.LPI = Le16(p + 8);
  return true;
}

}  // namespace penhost::input
