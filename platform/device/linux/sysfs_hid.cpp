/*
 * Builds the lists of HID and vendor USB interfaces by reading sysfs attribute files, with both
 * roots passed in. Each enumeration collects directory names, sorts them for a repeatable order
 * and describes them one by one, leaving out those whose needed attributes cannot be read. The
 * descriptions climb from the resolved sysfs directory to its parents to reach the USB device, and
 * hand the collected ids to the path builders, whose results name the interfaces.
 */
#include "platform/device/linux/sysfs_hid.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/core/file_io.h"
#include "platform/device/device_paths.h"
#include "platform/device/linux/report_descriptor.h"

namespace platform::linuxdev {
namespace {

namespace fs = std::filesystem;

// Sysfs attribute files are small; anything larger is not what we expect.
constexpr uint64_t kMaxAttributeSize = 64 * 1024;

// A file that cannot be read gives the same empty string as an empty one, which Number then turns
// into nullopt. The trailing newline has to go because Number accepts no text after the digits.
std::string Attribute(const fs::path& file) {
  std::optional<std::string> text = ReadWholeFile(file, kMaxAttributeSize);
  if (!text) return {};
  while (!text->empty() && (text->back() == '\n' || text->back() == ' ')) text->pop_back();
  return *text;
}

// The whole text must be a number: "12x" and "" give nullopt, not 12 or 0.
std::optional<unsigned long> Number(const std::string& text, int base) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const unsigned long v = std::strtoul(text.c_str(), &end, base);
  if (end == text.c_str() || *end != '\0') return std::nullopt;
  return v;
}

// Resolves the links of sysfs, so that parent_path climbs the real device tree and not the
// directory the link lies in. An empty path means it does not exist.
fs::path Canonical(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::canonical(p, ec);
  return ec ? fs::path() : c;
}

}  // namespace

// Needs a well-formed HID_ID line; name and uniq are optional. `out` is written only on success.
bool ParseHidUevent(const std::string& text, HidUevent& out) {
  HidUevent ev;
  bool haveId = false;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    if (key == "HID_ID") {
      unsigned bus = 0, vid = 0, pid = 0;
      char tail = 0;
      // The fourth conversion must fail, so trailing text is refused: 0003:0000256C:0000006D
      // converts three fields and passes, with bus 3 and vendor 0x256C.
      if (std::sscanf(value.c_str(), "%x:%x:%x%c", &bus, &vid, &pid, &tail) != 3) return false;
      ev.bus = static_cast<uint16_t>(bus);
      ev.vendorId = static_cast<uint16_t>(vid);
      ev.productId = static_cast<uint16_t>(pid);
      haveId = true;
    } else if (key == "HID_NAME") {
      ev.name = value;
    } else if (key == "HID_UNIQ") {
      ev.uniq = value;
    }
  }
  if (!haveId) return false;
  out = std::move(ev);
  return true;
}

// The first byte of the text ends up highest: "AA:BB:CC:DD:EE:FF" gives 0xAABBCCDDEEFF. As in
// ParseHidUevent, the extra %c refuses trailing text.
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

std::optional<HidrawNode> DescribeHidraw(const fs::path& sysRoot, const fs::path& devRoot, const std::string& name) {
  const fs::path hidDevice = Canonical(sysRoot / "class" / "hidraw" / name / "device");
  if (hidDevice.empty()) return std::nullopt;
  HidUevent ev;
  if (!ParseHidUevent(Attribute(hidDevice / "uevent"), ev)) return std::nullopt;
  // Read directly and not through Attribute, which would cut off final bytes 0x0A or 0x20 that
  // belong to this binary data. If it cannot be read, the parser gets an empty descriptor and
  // still returns one collection with usage 0.
  const std::optional<std::string> rd = ReadWholeFile(hidDevice / "report_descriptor", kMaxAttributeSize);
  const std::string descriptor = rd.value_or(std::string());
  const auto collections =
      ParseTopLevelCollections(reinterpret_cast<const uint8_t*>(descriptor.data()), descriptor.size());
  const bool several = collections.size() > 1;

  HidrawNode node;
  node.name = name;
  node.devNode = devRoot / name;
  int interfaceNumber = 0;
  UsbHidPathFields usb;
  BleDeviceFields ble;
  const bool bluetooth = ev.bus == kBusBluetooth;
  if (bluetooth) {
    ble.vendorId = ev.vendorId;
    ble.productId = ev.productId;
    // An address that does not parse becomes 0 and does not drop the device.
    ble.address = ParseBluetoothAddress(ev.uniq).value_or(0);
    // The unique id keeps the instance the same across reconnects; without one, the sysfs path has
    // to tell devices apart.
    ble.instance = InstanceIdOf(ev.uniq.empty() ? hidDevice.string() : ev.uniq);
  } else if (ev.bus == kBusUsb) {
    // For USB, the HID device directory lies in that of its interface, which lies in that of the
    // USB device.
    const fs::path usbInterface = hidDevice.parent_path();
    interfaceNumber = static_cast<int>(Number(Attribute(usbInterface / "bInterfaceNumber"), 16).value_or(0));
    node.usbDevice = usbInterface.parent_path();
    usb = UsbHidPathFields{ev.vendorId, ev.productId, interfaceNumber, 0,
                           InstanceIdOf(node.usbDevice.filename().string())};
  } else {
    return std::nullopt;  // other buses have no path shape the driver looks for
  }
  for (size_t i = 0; i < collections.size(); ++i) {
    HidInterfaceInfo info;
    info.vendorId = ev.vendorId;
    info.productId = ev.productId;
    info.interfaceNumber = interfaceNumber;
    // A single collection gets number 0; with several they count from 1, so three give 1, 2 and 3.
    info.collection = several ? static_cast<int>(i + 1) : 0;
    info.usagePage = collections[i].usagePage;
    info.usage = collections[i].usage;
    info.bluetoothLe = bluetooth;
    if (bluetooth) {
      info.path = MakeBleHidPath(ble, info.collection);
      info.parentDeviceId = MakeBleHidParentId(ble);
    } else {
      // The other fields are shared by all collections of the interface, so only this one changes
      // from round to round.
      usb.collection = info.collection;
      info.path = MakeUsbHidPath(usb);
      info.parentDeviceId = MakeUsbHidParentId(usb);
    }
    node.interfaces.push_back(std::move(info));
  }
  return node;
}

std::vector<HidrawNode> EnumHidrawNodes(const fs::path& sysRoot, const fs::path& devRoot) {
  std::vector<std::pair<unsigned long, std::string>> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(sysRoot / "class" / "hidraw", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("hidraw", 0) != 0) continue;
    // Sorting by number puts hidraw2 before hidraw10, which sorting by text would not. A name
    // without a valid number gets the largest value and goes last.
    names.emplace_back(Number(name.substr(6), 10).value_or(~0ul), name);
  }
  std::sort(names.begin(), names.end());
  std::vector<HidrawNode> out;
  for (const auto& [number, name] : names)
    if (auto node = DescribeHidraw(sysRoot, devRoot, name)) out.push_back(std::move(*node));
  return out;
}

// Builds the usbfs node from the device's numbers, padded to three digits: bus 3, device 12 gives
// bus/usb/003/012 under devRoot. The result is empty if either number is missing.
fs::path UsbDevNodeOf(const fs::path& usbDevice, const fs::path& devRoot) {
  const auto bus = Number(Attribute(usbDevice / "busnum"), 10);
  const auto dev = Number(Attribute(usbDevice / "devnum"), 10);
  if (!bus || !dev) return {};
  char buf[32];
  std::snprintf(buf, sizeof buf, "bus/usb/%03lu/%03lu", *bus, *dev);
  return devRoot / buf;
}

std::optional<VendorUsbInterface> DescribeUsbInterface(const fs::path& sysRoot, const fs::path& devRoot,
                                                       const fs::path& interfaceDir) {
  const fs::path dir = Canonical(interfaceDir);
  if (dir.empty()) return std::nullopt;
  // An empty optional also compares unequal, so an interface whose class cannot be read is left
  // out as well.
  if (Number(Attribute(dir / "bInterfaceClass"), 16) != kUsbClassVendor) return std::nullopt;
  const fs::path device = dir.parent_path();
  const auto vid = Number(Attribute(device / "idVendor"), 16);
  const auto pid = Number(Attribute(device / "idProduct"), 16);
  const auto number = Number(Attribute(dir / "bInterfaceNumber"), 16);
  if (!vid || !pid || !number) return std::nullopt;
  VendorUsbInterface out;
  out.usbDevice = device;
  out.devNode = UsbDevNodeOf(device, devRoot);
  out.interfaceNumber = static_cast<int>(*number);
  out.path = MakeVendorUsbPath(static_cast<uint16_t>(*vid), static_cast<uint16_t>(*pid), out.interfaceNumber,
                               InstanceIdOf(device.filename().string()));
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    // Each endpoint has its own ep_ directory; its attributes are hexadecimal without a prefix,
    // hence base 16.
    if (entry.path().filename().string().rfind("ep_", 0) != 0) continue;
    const auto address = Number(Attribute(entry.path() / "bEndpointAddress"), 16);
    const auto attributes = Number(Attribute(entry.path() / "bmAttributes"), 16);
    const auto packet = Number(Attribute(entry.path() / "wMaxPacketSize"), 16);
    const auto interval = Number(Attribute(entry.path() / "bInterval"), 16);
    // A pipe needs its address and type; a missing packet size or interval is only recorded as 0.
    if (!address || !attributes) continue;
    UsbPipeInfo pipe;
    pipe.pipeId = static_cast<uint8_t>(*address);
    pipe.pipeType = static_cast<UsbPipeType>(*attributes & 0x03);
    // The low 11 bits are the packet size; the bits above count extra transactions per microframe
    // at high speed. So 0x1400 gives 1024.
    pipe.maximumPacketSize = static_cast<uint16_t>(packet.value_or(0) & 0x7FF);
    pipe.interval = static_cast<uint8_t>(interval.value_or(0));
    out.pipes.push_back(pipe);
  }
  // Directory order is unspecified, so the pipes are ordered by address, which puts OUT pipes
  // (0x01) before IN pipes (0x81).
  std::sort(out.pipes.begin(), out.pipes.end(),
            [](const UsbPipeInfo& a, const UsbPipeInfo& b) { return a.pipeId < b.pipeId; });
  return out;
}

std::vector<VendorUsbInterface> EnumVendorUsbInterfaces(const fs::path& sysRoot, const fs::path& devRoot) {
  std::vector<fs::path> dirs;
  std::error_code ec;
  // Only interface directories have a colon in their name: "3-2:1.0" is an interface of device
  // "3-2".
  for (const auto& entry : fs::directory_iterator(sysRoot / "bus" / "usb" / "devices", ec))
    if (entry.path().filename().string().find(':') != std::string::npos) dirs.push_back(entry.path());
  std::sort(dirs.begin(), dirs.end());
  std::vector<VendorUsbInterface> out;
  for (const fs::path& dir : dirs)
    if (auto iface = DescribeUsbInterface(sysRoot, devRoot, dir)) out.push_back(std::move(*iface));
  return out;
}

}  // namespace platform::linuxdev
