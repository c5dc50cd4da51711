#include "platform/device/linux/udev_devices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/core/file_io.h"
#include "platform/device/device_paths.h"
#include "platform/device/linux/report_descriptor.h"

namespace platform::linuxdev {
namespace {

namespace fs = std::filesystem;

// A report descriptor is at most 4 KiB (HID_MAX_DESCRIPTOR_SIZE).
constexpr uint64_t kMaxDescriptorSize = 4096;

std::string Text(const char* value) { return value ? std::string(value) : std::string(); }

std::optional<unsigned long> Number(const char* text, int base) {
  if (!text || !*text) return std::nullopt;
  char* end = nullptr;
  const unsigned long v = std::strtoul(text, &end, base);
  while (end && (*end == '\n' || *end == ' ')) ++end;
  if (end == text || *end != '\0') return std::nullopt;
  return v;
}

// Each device of `subsystem` (and `devtype` when given). A device udev is still
// setting up may be listed (and fail to open) once; its arrival notice comes
// when udev has finished, and the driver scans again then.
void ForEachDevice(udev* context, const char* subsystem, const char* devtype,
                   const std::function<void(udev_device*)>& visit) {
  udev_enumerate* e = udev_enumerate_new(context);
  if (!e) return;
  udev_enumerate_add_match_subsystem(e, subsystem);
  if (devtype) udev_enumerate_add_match_property(e, "DEVTYPE", devtype);
  udev_enumerate_scan_devices(e);
  udev_list_entry* entry;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e)) {
    udev_device* dev = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
    if (!dev) continue;
    visit(dev);
    udev_device_unref(dev);
  }
  udev_enumerate_unref(e);
}

}  // namespace

Result<UdevContext> UdevContext::Create() {
  udev* u = udev_new();
  if (!u) return LastSysError("udev_new");
  return UdevContext(u);
}

UdevContext::~UdevContext() {
  if (m_Udev) udev_unref(m_Udev);
}

std::optional<HidId> ParseHidId(const std::string& text) {
  unsigned bus = 0, vid = 0, pid = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%x:%x:%x%c", &bus, &vid, &pid, &tail) != 3) return std::nullopt;
  return HidId{static_cast<uint16_t>(bus), static_cast<uint16_t>(vid), static_cast<uint16_t>(pid)};
}

std::optional<uint64_t> ParseBluetoothAddress(const std::string& text) {
  unsigned b[6];
  char tail = 0;
  if (std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &tail) !=
      6)
    return std::nullopt;
  uint64_t v = 0;
  for (unsigned byte : b) v = (v << 8) | byte;
  return v;
}

std::optional<HidrawNode> DescribeHidraw(udev_device* hidraw) {
  const char* devnode = udev_device_get_devnode(hidraw);
  udev_device* hid = udev_device_get_parent_with_subsystem_devtype(hidraw, "hid", nullptr);
  if (!devnode || !hid) return std::nullopt;
  const std::optional<HidId> id = ParseHidId(Text(udev_device_get_property_value(hid, "HID_ID")));
  if (!id) return std::nullopt;
  const std::string uniq = Text(udev_device_get_property_value(hid, "HID_UNIQ"));
  const std::string hidSyspath = Text(udev_device_get_syspath(hid));
  // Binary: read whole, not as a udev attribute (which stops at a zero byte).
  const std::string descriptor =
      ReadWholeFile(fs::path(hidSyspath) / "report_descriptor", kMaxDescriptorSize).value_or(std::string());
  const auto collections =
      ParseTopLevelCollections(reinterpret_cast<const uint8_t*>(descriptor.data()), descriptor.size());
  const bool several = collections.size() > 1;

  HidrawNode node;
  node.syspath = Text(udev_device_get_syspath(hidraw));
  node.devNode = devnode;
  int interfaceNumber = 0;
  UsbHidPathFields usb;
  BleDeviceFields ble;
  const bool bluetooth = id->bus == kBusBluetooth;
  if (bluetooth) {
    ble.vendorId = id->vendorId;
    ble.productId = id->productId;
    ble.address = ParseBluetoothAddress(uniq).value_or(0);
    ble.instance = InstanceIdOf(uniq.empty() ? hidSyspath : uniq);
  } else if (id->bus == kBusUsb) {
    udev_device* iface = udev_device_get_parent_with_subsystem_devtype(hidraw, "usb", "usb_interface");
    udev_device* device = udev_device_get_parent_with_subsystem_devtype(hidraw, "usb", "usb_device");
    if (!iface || !device) return std::nullopt;
    interfaceNumber = static_cast<int>(Number(udev_device_get_sysattr_value(iface, "bInterfaceNumber"), 16).value_or(0));
    node.usbDevNode = Text(udev_device_get_devnode(device));
    usb = UsbHidPathFields{id->vendorId, id->productId, interfaceNumber, 0,
                           InstanceIdOf(Text(udev_device_get_sysname(device)))};
  } else {
    return std::nullopt;  // other buses have no path shape the driver looks for
  }
  for (size_t i = 0; i < collections.size(); ++i) {
    HidInterfaceInfo info;
    info.vendorId = id->vendorId;
    info.productId = id->productId;
    info.interfaceNumber = interfaceNumber;
    info.collection = several ? static_cast<int>(i + 1) : 0;
    info.usagePage = collections[i].usagePage;
    info.usage = collections[i].usage;
    info.bluetoothLe = bluetooth;
    if (bluetooth) {
      info.path = MakeBleHidPath(ble, info.collection);
      info.parentDeviceId = MakeBleHidParentId(ble);
    } else {
      usb.collection = info.collection;
      info.path = MakeUsbHidPath(usb);
      info.parentDeviceId = MakeUsbHidParentId(usb);
    }
    node.interfaces.push_back(std::move(info));
  }
  return node;
}

std::vector<HidrawNode> EnumHidrawNodes(udev* context) {
  std::vector<std::pair<unsigned long, HidrawNode>> found;
  ForEachDevice(context, "hidraw", nullptr, [&found](udev_device* dev) {
    if (auto node = DescribeHidraw(dev))
      found.emplace_back(Number(udev_device_get_sysnum(dev), 10).value_or(~0ul), std::move(*node));
  });
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<HidrawNode> out;
  for (auto& [number, node] : found) out.push_back(std::move(node));
  return out;
}

std::optional<VendorUsbInterface> DescribeUsbInterface(udev_device* iface) {
  if (Number(udev_device_get_sysattr_value(iface, "bInterfaceClass"), 16) != kUsbClassVendor) return std::nullopt;
  udev_device* device = udev_device_get_parent_with_subsystem_devtype(iface, "usb", "usb_device");
  if (!device) return std::nullopt;
  const auto vid = Number(udev_device_get_sysattr_value(device, "idVendor"), 16);
  const auto pid = Number(udev_device_get_sysattr_value(device, "idProduct"), 16);
  const auto number = Number(udev_device_get_sysattr_value(iface, "bInterfaceNumber"), 16);
  const char* devnode = udev_device_get_devnode(device);
  if (!vid || !pid || !number || !devnode) return std::nullopt;
  VendorUsbInterface out;
  out.syspath = Text(udev_device_get_syspath(iface));
  out.devNode = devnode;
  out.interfaceNumber = static_cast<int>(*number);
  out.path = MakeVendorUsbPath(static_cast<uint16_t>(*vid), static_cast<uint16_t>(*pid), out.interfaceNumber,
                               InstanceIdOf(Text(udev_device_get_sysname(device))));
  return out;
}

std::vector<VendorUsbInterface> EnumVendorUsbInterfaces(udev* context) {
  std::vector<VendorUsbInterface> out;
  ForEachDevice(context, "usb", "usb_interface", [&out](udev_device* dev) {
    if (auto iface = DescribeUsbInterface(dev)) out.push_back(std::move(*iface));
  });
  std::sort(out.begin(), out.end(),
            [](const VendorUsbInterface& a, const VendorUsbInterface& b) { return a.syspath < b.syspath; });
  return out;
}

}  // namespace platform::linuxdev
