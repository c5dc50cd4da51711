#pragma once
// HID interfaces and vendor USB interfaces as udev lists them, given the
// interface paths of device_paths.h. udev reports a device only once its
// rules have run, so its node already carries the permissions they grant.

#include <libudev.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/device/hid_device.h"

namespace platform::linuxdev {

inline constexpr uint16_t kBusUsb = 0x0003;
inline constexpr uint16_t kBusBluetooth = 0x0005;
inline constexpr uint8_t kUsbClassVendor = 0xFF;

// One libudev context, owned.
class UdevContext {
 public:
  static Result<UdevContext> Create();
  UdevContext(UdevContext&& other) noexcept : m_Udev(other.m_Udev) { other.m_Udev = nullptr; }
  UdevContext& operator=(UdevContext&&) = delete;
  UdevContext(const UdevContext&) = delete;
  ~UdevContext();
  udev* get() const { return m_Udev; }

 private:
  explicit UdevContext(udev* u) : m_Udev(u) {}
  udev* m_Udev;
};

// The HID device's HID_ID property "0003:0000256C:0000006D".
struct HidId {
  uint16_t bus = 0;
  uint16_t vendorId = 0;
  uint16_t productId = 0;
};
std::optional<HidId> ParseHidId(const std::string& text);

// "aa:bb:cc:dd:ee:ff" → 0xaabbccddeeff; nullopt when it is not an address.
std::optional<uint64_t> ParseBluetoothAddress(const std::string& text);

// One hidraw node with the interfaces (top-level collections) it carries.
struct HidrawNode {
  std::string syspath;               // /sys/devices/.../hidraw/hidraw3
  std::filesystem::path devNode;     // /dev/hidraw3
  std::filesystem::path usbDevNode;  // /dev/bus/usb/BBB/DDD; empty over Bluetooth
  std::vector<HidInterfaceInfo> interfaces;
};

// A hidraw device of udev; nullopt for a bus without a path shape.
std::optional<HidrawNode> DescribeHidraw(udev_device* hidraw);
// Every hidraw node, by node number.
std::vector<HidrawNode> EnumHidrawNodes(udev* context);

// One vendor-class interface of a USB device.
struct VendorUsbInterface {
  std::string syspath;               // of the interface
  std::string path;                  // MakeVendorUsbPath
  std::filesystem::path devNode;     // /dev/bus/usb/BBB/DDD
  int interfaceNumber = 0;
};

std::optional<VendorUsbInterface> DescribeUsbInterface(udev_device* usbInterface);
std::vector<VendorUsbInterface> EnumVendorUsbInterfaces(udev* context);

}  // namespace platform::linuxdev
