// ZUser's scans: list the interfaces, identify the new ones, and bring the
// tablet map in step.

#include "penhost/input/user.h"

#include "foundation/cmd_msg.h"
#include "foundation/log_file.h"
#include "penhost/input/dev_path_filters.h"
#include "penhost/input/tablet_hooks.h"
#include "penhost/input/tablet_obj.h"
#include "penhost/settings/tablet_desc.h"
#include "platform/core/clock.h"
#include "platform/device/device_services.h"
#include "protocol/driver_link.h"

namespace penhost::input {

namespace {

constexpr size_t kUsbVendorIdOffset = 8;

void Log(const std::string& text) { foundation::LogFile().WriteLog(text); }

bool USB_GetDevDescriptor(platform::IDeviceServices& devices, const std::string& path,
                          std::array<uint8_t, platform::kUsbDeviceDescriptorSize>& out, uint32_t* error) {
  auto usb = devices.OpenUsb(path, error);
  return usb && usb->GetDeviceDescriptor(out, error);
}

}  // namespace

std::vector<std::string> ZUser::EnumHidDevicePaths() {
  std::vector<std::string> paths;
  for (const platform::HidInterfaceInfo& iface : m_Ctx.devices.EnumHidInterfaces()) {
    if (!MatchDataPath(kVendorId, iface.path)) continue;
    Log("find a device,HIDPath=" + iface.path);
    paths.push_back(iface.path);
  }
  return paths;
}

std::vector<std::string> ZUser::EnumUsbDevicePaths() {
  std::vector<std::string> paths;
  for (const std::string& path : m_Ctx.devices.EnumUsbInterfaces()) {
    // An open vendor interface cannot be opened a second time.
    if (FindTabletByPath(path)) {
      paths.push_back(path);
      continue;
    }
    std::array<uint8_t, platform::kUsbDeviceDescriptorSize> desc{};
    uint32_t error = platform::kErrSuccess;
    if (!USB_GetDevDescriptor(m_Ctx.devices, path, desc, &error)) {
      Log("ZDevDetector::USB_GetDevDescriptor(" + path + ") faile, err:" + std::to_string(error));
      continue;
    }
    const uint16_t vendor = static_cast<uint16_t>(desc[kUsbVendorIdOffset] | desc[kUsbVendorIdOffset + 1] << 8);
    if (vendor != kVendorId) continue;
    Log("find a device,USBPath=" + path);
    paths.push_back(path);
  }
  return paths;
}

std::vector<std::string> ZUser::EnumBlePaths() {
  std::vector<std::string> paths;
  for (const std::string& path : m_Ctx.devices.EnumGattServiceInterfaces(platform::kGattServiceFFE0)) {
    if (MatchBleServicePath(path) && platform::HasBleHidChild(m_Ctx.devices, path)) paths.push_back(path);
  }
  return paths;
}

void ZUser::CollectHidDevices(FoundMap& found) {
  const std::vector<std::string> paths = EnumHidDevicePaths();
  if (!paths.empty()) platform::Clock().SleepMs(kHidSettleMs);
  for (const std::string& path : paths) {
    if (IsIgnored(path)) continue;
    ZDevInfo info;
    if (!HasDevice(path, info) && !QueryDevInfo_HID(path, info)) continue;
    info.featurePath = ParseHIDPath(path, paths);
    found[info.GetPathKey()] = info;
  }
}

void ZUser::CollectUsbDevices(FoundMap& found) {
  for (const std::string& path : EnumUsbDevicePaths()) {
    if (IsIgnored(path)) continue;
    ZDevInfo info;
    if (!HasDevice(path, info) && !QueryDevInfo_USB(path, info)) continue;
    found[info.GetPathKey()] = info;
  }
}

void ZUser::CollectBleDevices(FoundMap& found) {
  for (const std::string& path : EnumBlePaths()) {
    if (IsIgnored(path)) continue;
    ZDevInfo info;
    if (!HasDevice(path, info) && !QueryDevInfo_BLT(path, info)) continue;
    found[info.GetPathKey()] = info;
  }
}

void ZUser::OnScanHID() {
  Log("---------------------------------OnScanHID Start----------------------------------");
  FoundMap found;
  CollectHidDevices(found);
  CollectUsbDevices(found);
  std::vector<Notice> notices;
  UpdateTablets(found, false, notices);
  for (const Notice& n : notices) SendJsonToCfgWnd(n.cmd, n.param);
}

void ZUser::OnScanBle() {
  Log("---------------------------------OnScanBle Start----------------------------------");
  FoundMap found;
  CollectBleDevices(found);
  std::vector<Notice> notices;
  UpdateTablets(found, true, notices);
  for (const Notice& n : notices) SendJsonToCfgWnd(n.cmd, n.param);
}

void ZUser::UpdateTablets(const FoundMap& found, bool ble, std::vector<Notice>& notices) {
  std::lock_guard guard(m_Lock);
  std::vector<std::string> gone;
  for (const auto& [key, tablet] : m_Tablets) {
    if (found.count(key) == 0 && (tablet->DevInfo().type == kConnBle) == ble) gone.push_back(key);
  }
  for (const std::string& key : gone) {
    auto it = m_Tablets.find(key);
    const std::string model = it->second->GetUUID();
    it->second->StopWorkers();
    if (!ble) m_Ctx.hooks.RecordDevDisconnect(model);
    m_Tablets.erase(it);
    if (ble) {
      Json::Value param(Json::objectValue);
      param["UUID"] = key;
      notices.push_back({protocol::kCopyDevRemoved, param});
    }
    Log("检测到设备移除:" + model);
    if (ble) m_Ctx.hooks.RecordDevDisconnect(model);
  }

  for (const auto& [key, info] : found) {
    if (m_Tablets.count(key) != 0) continue;
    if (m_Tablets.size() >= kMaxTablets) return;  // the rest wait for a later scan
    const std::string model = ModelCode(info.info);
    settings::ZDevCfgInfo cfg;
    if (!m_Ctx.desc.GetDevCfgInfo(model, cfg)) continue;
    auto tablet = std::make_unique<ZTabletObj>(info, m_Ctx);
    ZTabletObj& added = *tablet;
    m_Tablets.emplace(key, std::move(tablet));
    added.StartRead();
    notices.push_back({kCopyDevConnected, DevConnectedParam(key)});
    Log("检测到设备接入:" + model);
    m_Ctx.hooks.RecordDevConnect(model);
    if (!ble && info.info.strRDCode == kPadBRdCode && info.featurePath.empty()) {
      Log("NORVI_DEV02 没找到设置接口  重新链接");
      Json::Value param(Json::objectValue);
      param["UUID"] = key;
      foundation::PostCmdMsg(kCmdRemoveAndReScan, param);
    }
  }
  Log(ble ? "---------------------------------OnScanBle End----------------------------------"
          : "---------------------------------OnScanHID End----------------------------------");
}

}  // namespace penhost::input
