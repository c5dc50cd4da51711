// ZUser's device identification: the RD string (string 201) names the model,
// the information block (string 200) gives its limits, over HID, the vendor
// USB interface or Bluetooth LE.

#include "penhost/input/user.h"

#include "foundation/identity.h"
#include "foundation/json_helpers.h"
#include "foundation/log_file.h"
#include "foundation/text_convert.h"
#include "penhost/input/ble_link.h"
#include "penhost/input/dev_conn.h"
#include "penhost/input/dev_path_filters.h"
#include "penhost/input/tablet_hooks.h"
#include "penhost/settings/tablet_desc.h"
#include "platform/device/device_services.h"

namespace penhost::input {

namespace {

constexpr size_t kIdentifyUsbBufSize = 64;
constexpr uint8_t kReqCompanyName = 202;
constexpr uint8_t kReqLegacyInfo = 100;

void Log(const std::string& text) { foundation::LogFile().WriteLog(text); }

bool UsbString(platform::IUsbDevice& usb, uint8_t index, uint8_t* buffer, size_t size,
               std::span<const uint8_t>& payload) {
  size_t got = 0;
  uint32_t error = platform::kErrSuccess;
  if (!usb.ControlTransferIn(StringRequestSetup(index, static_cast<uint16_t>(size)), buffer, size, &got, &error)) {
    return false;
  }
  payload = StringDescriptorPayload(buffer, got);
  return true;
}

}  // namespace

bool ZUser::IgnoreUnknownModel(const std::string& path, const ZTabletInfo& info, const char* logPrefix) {
  settings::ZDevCfgInfo cfg;
  if (m_Ctx.desc.GetDevCfgInfo(ModelCode(info), cfg)) return false;
  {
    std::lock_guard guard(m_Lock);
    m_IgnoredPaths.insert(path);
  }
  Log(logPrefix + ModelCode(info));
  return true;
}

bool ZUser::QueryDevInfo_HID(const std::string& path, ZDevInfo& out) {
  if (!MatchDataPath(kVendorId, path) || MatchFeatureColPath(kVendorId, path)) return false;
  Log("QueryDevInfo_HID:" + path);
  ZTabletInfo info;
  if (!GetRDCode_HID(path, info)) {
    Log("QueryDevInfo_HID:" + path + "   ============FALSE");
    return false;
  }
  UpperCaseCodes(info);
  out = ZDevInfo(path, kConnHid, info);
  return true;
}

bool ZUser::GetRDCode_HID(const std::string& path, ZTabletInfo& info) {
  info.strRDCode.clear();
  uint32_t error = platform::kErrSuccess;
  auto hid = m_Ctx.devices.OpenHid(path, platform::HidAccess::kReadWrite, &error);
  if (!hid) {
    Log("GetRDCode_HID(" + path + ") CreateFile faile, err:" + std::to_string(error));
    return false;
  }
  uint8_t text[kStringBufSize] = {};
  // A device that cannot answer yet (still starting) is asked again by the
  // next scan; only a model it names and nobody describes is ignored.
  if (!hid->GetIndexedString(kReqRDString, text, sizeof text, &error)) return false;
  ParseRDStringUtf16(text, info);
  if (info.strRDCode.empty()) return false;
  if (IgnoreUnknownModel(path, info, "HID.Not find DevCfgInfo:")) return false;

  uint8_t block[kStringBufSize] = {};
  const bool read = hid->GetIndexedString(kReqInfoBlock, block, sizeof block, &error);
  ParseInfoBlock(block, info);
  if (info.MaxPressure == 0) info.MaxPressure = kHidDefaultMaxPressure;
  const std::string trace = "GetRDCode_HID:" + foundation::json::ToStyled(info.ToJson());
  m_Ctx.hooks.SendTrace(trace);
  Log(trace);
  return read;
}

bool ZUser::QueryDevInfo_USB(const std::string& path, ZDevInfo& out) {
  ZTabletInfo info;
  if (!GetRDCode_WINUSB(path, info)) {
    Log("QueryDevInfo_USB:" + path + "   ============FALSE");
    return false;
  }
  UpperCaseCodes(info);
  out = ZDevInfo(path, kConnWinUsb, info);
  return true;
}

bool ZUser::GetRDCode_WINUSB(const std::string& path, ZTabletInfo& info) {
  uint32_t error = platform::kErrSuccess;
  auto usb = m_Ctx.devices.OpenUsb(path, &error);
  if (!usb) return false;
  info.strRDCode.clear();
  uint8_t company[kStringBufSize] = {};
  std::span<const uint8_t> payload;
  bool maker = false;
  if (UsbString(*usb, kReqCompanyName, company, sizeof company, payload)) {
    const std::string name = foundation::WideToUtf8(foundation::Utf16LeToWide(
        std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size())));
    maker = foundation::EqualsNoCaseAscii(name, foundation::kMakerCompanyName);
  }
  uint8_t buffer[kIdentifyUsbBufSize] = {};
  if (maker) {
    if (UsbString(*usb, kReqRDString, buffer, sizeof buffer, payload)) ParseRDStringUtf16(payload, info);
    if (info.strRDCode.empty()) {
      // Nothing was read: asked again by the next scan.
    } else if (IgnoreUnknownModel(path, info, "USB.Not find DevCfgInfo:")) {
      info.strRDCode.clear();
    } else {
      uint8_t block[kIdentifyUsbBufSize] = {};
      if (UsbString(*usb, kReqInfoBlock, block, sizeof block, payload)) ParseInfoBlock(payload, info);
    }
  } else if (UsbString(*usb, kReqLegacyInfo, buffer, sizeof buffer, payload)) {
    ParseLegacyInfoBlock(payload, info);
  }
  m_Ctx.hooks.SendTrace("GetRDCode_WINUSB:" + foundation::json::ToStyled(info.ToJson()));
  return !info.strRDCode.empty();
}

bool ZUser::QueryDevInfo_BLT(const std::string& path, ZDevInfo& out) {
  if (!MatchBleServicePath(path)) return false;
  ZTabletInfo info;
  if (!GetRDCode_BLT(path, info)) return false;
  UpperCaseCodes(info);
  out = ZDevInfo(path, kConnBle, info);
  return true;
}

bool ZUser::GetRDCode_BLT(const std::string& path, ZTabletInfo& info) {
  ZBltObj link(m_Ctx.devices, false);
  if (!link.Open(path)) return false;
  link.RegisterCommandEvent();
  link.RegisterPenDataEvent();
  if (!link.BLE_GetTabletInfoEx(info) || info.strRDCode.empty()) {
    Log("GetRDCode_BLT   Path=" + path + "  BLE_GetTabletInfoEx--faile");
    return false;
  }
  if (IgnoreUnknownModel(path, info, "BLT.Not find DevCfgInfo:")) return false;
  if (!link.BLE_GetTabletInfo(info)) {
    Log("GetRDCode_BLT   Path=" + path + "  BLE_GetTabletInfo--faile");
    return false;
  }
  Log("GetRDCode_BLT   Path=" + path + foundation::json::ToStyled(info.ToJson()));
  return true;
}

}  // namespace penhost::input
