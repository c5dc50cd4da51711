#pragma once
// Reading hidraw nodes and vendor USB interfaces out of sysfs, and giving
// them the interface paths of device_paths.h. The roots are parameters so
// that recorded trees can stand in for /sys and /dev.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/hid_device.h"
#include "platform/device/usb_device.h"

namespace platform::linuxdev {

inline constexpr uint16_t kBusUsb = 0x0003;
inline constexpr uint16_t kBusBluetooth = 0x0005;
inline constexpr uint8_t kUsbClassVendor = 0xFF;

// The HID device's uevent: "HID_ID=0003:0000256C:0000006D", "HID_UNIQ=...".
struct HidUevent {
  uint16_t bus = 0;
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  std::string name;
  std::string uniq;
};
bool ParseHidUevent(const std::string& text, HidUevent& out);

// "aa:bb:cc:dd:ee:ff" → 0xaabbccddeeff; nullopt when it is not an address.
std::optional<uint64_t> ParseBluetoothAddress(const std::string& text);

// One hidraw node with the interfaces (top-level collections) it carries.
struct HidrawNode {
  std::string name;                  // "hidraw3"
  std::filesystem::path devNode;     // <devRoot>/hidraw3
  std::filesystem::path usbDevice;   // sysfs folder of the USB device; empty over Bluetooth
  std::vector<HidInterfaceInfo> interfaces;
};

std::optional<HidrawNode> DescribeHidraw(const std::filesystem::path& sysRoot, const std::filesystem::path& devRoot,
                                         const std::string& name);
// Every hidraw node, by node number.
std::vector<HidrawNode> EnumHidrawNodes(const std::filesystem::path& sysRoot, const std::filesystem::path& devRoot);

// One vendor-class interface of a USB device.
struct VendorUsbInterface {
  std::string path;                  // MakeVendorUsbPath
  std::filesystem::path usbDevice;   // sysfs folder of the device
  std::filesystem::path devNode;     // <devRoot>/bus/usb/BBB/DDD
  int interfaceNumber = 0;
  std::vector<UsbPipeInfo> pipes;    // endpoints in address order
};

std::optional<VendorUsbInterface> DescribeUsbInterface(const std::filesystem::path& sysRoot,
                                                       const std::filesystem::path& devRoot,
                                                       const std::filesystem::path& interfaceDir);
std::vector<VendorUsbInterface> EnumVendorUsbInterfaces(const std::filesystem::path& sysRoot,
                                                        const std::filesystem::path& devRoot);

// <devRoot>/bus/usb/BBB/DDD of a USB device folder (busnum, devnum); empty when unreadable.
std::filesystem::path UsbDevNodeOf(const std::filesystem::path& usbDevice, const std::filesystem::path& devRoot);

}  // namespace platform::linuxdev
