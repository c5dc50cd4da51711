#pragma once
// The Linux device world: udev for finding HID and vendor USB interfaces and
// for hot-plug, hidraw for HID reads and feature reports, libusb for the
// vendor interface and string descriptors, and BlueZ over D-Bus for Bluetooth
// LE GATT.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/device/device_services.h"

namespace platform::linuxdev {

// The suite's udev rule, which gives the user at the seat the maker's devices.
inline constexpr const char* kUdevRuleName = "70-norvi-tablet.rules";

std::unique_ptr<IDeviceServices> CreateLinuxDeviceServices();

std::unique_ptr<IDeviceNotifier> CreateUdevNotifier();

// The log line for a device node that could not be opened: the reason, and
// for a denied open the rule that grants access.
std::string DescribeOpenFailure(const SysError& error);

// BlueZ: the GATT services of connected devices, and opening one.
std::vector<std::string> EnumBluezGattServices(uint16_t serviceShortUuid);
std::unique_ptr<IGattService> OpenBluezGattService(const std::string& path, uint32_t* error);

}  // namespace platform::linuxdev
