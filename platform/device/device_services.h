#pragma once
// The device world of a process: HID interfaces, the vendor USB interface,
// Bluetooth LE GATT services and device-change notices. One object per
// process, made once at start-up by CreateDeviceServices and handed down;
// every method may be called from any thread.
//
// Paths are the Windows-shaped interface paths of device_paths.h; each
// enumeration lists present interfaces only, in a stable order.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/device_errors.h"
#include "platform/device/device_notice.h"
#include "platform/device/gatt_device.h"
#include "platform/device/hid_device.h"
#include "platform/device/usb_device.h"

namespace platform {

struct Environment;

class IDeviceServices {
 public:
  virtual ~IDeviceServices() = default;

  // Every present HID interface (one per top-level collection), any vendor.
  virtual std::vector<HidInterfaceInfo> EnumHidInterfaces() = 0;
  // Null with `*error` set (kErrFileNotFound when the interface is gone,
  // kErrAccessDenied without permission).
  virtual std::unique_ptr<IHidDevice> OpenHid(const std::string& path, HidAccess access,
                                              uint32_t* error) = 0;

  // Every present vendor-class USB interface (the driver checks the vendor id
  // of each through its device descriptor).
  virtual std::vector<std::string> EnumUsbInterfaces() = 0;
  virtual std::unique_ptr<IUsbDevice> OpenUsb(const std::string& path, uint32_t* error) = 0;

  // Every present service interface of the GATT service `serviceShortUuid`
  // of connected Bluetooth LE devices.
  virtual std::vector<std::string> EnumGattServiceInterfaces(uint16_t serviceShortUuid) = 0;
  virtual std::unique_ptr<IGattService> OpenGattService(const std::string& path,
                                                        uint32_t* error) = 0;

  virtual IDeviceNotifier& Notifier() = 0;

  // Where the backend tells about problems the user can mend (a device node
  // it may not open, and the rule that grants access), one line each, once.
  // None by default.
  using ProblemLog = std::function<void(const std::string& line)>;
  virtual void SetProblemLog(ProblemLog) {}
};

// True when a present HID interface has a parent device id with "256C" and
// "BTHLEDEVICE" whose text from the first "_DEV" up to its last "\",
// lower-cased, is part of `servicePath` (the device is connected as a HID
// device too).
bool HasBleHidChild(IDeviceServices& services, const std::string& servicePath);

// The simulated tablets of `env.simDir` when it is set, else the Linux
// devices (udev, hidraw, libusb, BlueZ).
std::unique_ptr<IDeviceServices> CreateDeviceServices(const Environment& env);

}  // namespace platform
