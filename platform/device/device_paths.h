#pragma once
// Windows-shaped interface paths and device ids, made up for devices found on
// Linux or in the simulation so that the driver's path filters and its
// feature-collection pairing keep working. All paths are lower case; device
// ids upper case. `instance` is an 8-hex-digit id of the physical device
// (stable while it stays plugged into the same port).
//
//   HID over USB     \\?\hid#vid_256c&pid_006d&mi_00&col01#7&1a2b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}
//   HID over BT LE   \\?\hid#{00001812-0000-1000-8000-00805f9b34fb}_dev_vid&02256c_pid&0064_rev&0001_col01#8&1a2b3c4d&0&0000#{4d1e55b2-...}
//   vendor USB       \\?\usb#vid_256c&pid_006d&mi_01#7&1a2b3c4d&0&0001#{62f12d4c-3431-4efd-8dd7-8e9aab18d30c}
//   GATT FFE0        \\?\bthledevice#{0000ffe0-0000-1000-8000-00805f9b34fb}_dev_vid&02256c_pid&0064_rev&0001_aabbccddeeff#8&1a2b3c4d&0&0000#{0000ffe0-...}
//
// Collections of one HID device differ only in "colNN", so the parts 0, 1 and
// 4 of their "&"-split agree. "&colNN" is left out when the device has a
// single top-level collection.

#include <cstdint>
#include <string>

namespace platform {

struct UsbHidPathFields {
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  int interfaceNumber = 0;
  int collection = 0;        // 1-based; 0 for a device with one collection
  uint32_t instance = 0;
};

struct BleDeviceFields {
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint16_t revision = 1;
  uint64_t address = 0;      // 48-bit device address
  uint32_t instance = 0;
};

std::string MakeUsbHidPath(const UsbHidPathFields& fields);
// "USB\VID_256C&PID_006D&MI_00\7&1A2B3C4D&0&0000"
std::string MakeUsbHidParentId(const UsbHidPathFields& fields);

std::string MakeBleHidPath(const BleDeviceFields& fields, int collection);
// "BTHLEDEVICE\{00001812-0000-1000-8000-00805F9B34FB}_DEV_VID&02256C_PID&0064_REV&0001_AABBCCDDEEFF\8&1A2B3C4D&0&0"
std::string MakeBleHidParentId(const BleDeviceFields& fields);
std::string MakeGattServicePath(const BleDeviceFields& fields, uint16_t serviceShortUuid);

std::string MakeVendorUsbPath(uint16_t vendorId, uint16_t productId, int interfaceNumber,
                              uint32_t instance);

// 32-bit FNV-1a of a text, for instance ids taken from a sysfs device path.
uint32_t InstanceIdOf(const std::string& text);

}  // namespace platform
