#pragma once
// A HID interface of a device: one top-level collection, addressed by a
// Windows-shaped interface path (see device_paths.h). Collections of one
// device share the device underneath: reading the data collection, writing
// feature reports through the feature collection.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/device/device_errors.h"

namespace platform {

// One present HID interface as the enumeration lists it.
struct HidInterfaceInfo {
  std::string path;            // "\\?\hid#vid_256c&pid_006d&mi_00&col01#..." (lower case)
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  int interfaceNumber = 0;     // USB interface ("mi_NN"); 0 over Bluetooth
  int collection = 0;          // 1-based top-level collection; 0 when the device has only one
  uint16_t usagePage = 0;      // of the top-level collection
  uint16_t usage = 0;
  bool bluetoothLe = false;    // a HID-over-GATT collection
  // Device id of the parent device instance, upper case as the system gives
  // it: "USB\VID_256C&PID_006D&MI_00\7&1A2B3C4D&0&0000" or
  // "BTHLEDEVICE\{00001812-...}_DEV_VID&02256C_PID&0064_REV&0001_AABBCCDDEEFF\8&2B3C4D5E&0&0".
  std::string parentDeviceId;
};

enum class HidAccess {
  kReadWrite,  // the data collection: reads, indexed strings, feature reports
  kWriteOnly,  // the feature collection: feature reports only
};

// An open HID interface. Thread-safe: one thread may block in Read while
// others send string requests or feature reports and another calls Cancel.
class IHidDevice {
 public:
  virtual ~IHidDevice() = default;

  // Waits up to `timeoutMs` for one input report (report id in byte 0) and
  // copies at most `size` bytes of it. A longer report is cut to `size`.
  virtual IoResult Read(uint8_t* buffer, size_t size, uint32_t timeoutMs) = 0;
  // Ends a Read that is waiting now (it returns kCancelled); later reads are
  // not affected.
  virtual void Cancel() = 0;

  // String descriptor `index` of the device: its payload (no length/type
  // header) copied into `buffer`, at most `size` bytes, the rest untouched.
  virtual bool GetIndexedString(uint8_t index, uint8_t* buffer, size_t size, uint32_t* error) = 0;

  // Feature report with its report id in byte 0.
  virtual bool SetFeature(const uint8_t* report, size_t size, uint32_t* error) = 0;
  // Fills `report` (report id preset in byte 0) with the device's feature report.
  virtual bool GetFeature(uint8_t* report, size_t size, uint32_t* error) = 0;
};

}  // namespace platform
