#pragma once
// The Linux device world: hidraw and sysfs for HID, usbfs for the vendor
// interface and string descriptors, netlink uevents for hot-plug and BlueZ
// over D-Bus for Bluetooth LE GATT.

#include <filesystem>
#include <memory>

#include "platform/device/device_services.h"

namespace platform::linuxdev {

std::unique_ptr<IDeviceServices> CreateLinuxDeviceServices(const std::filesystem::path& sysRoot = "/sys",
                                                           const std::filesystem::path& devRoot = "/dev");

std::unique_ptr<IUsbDevice> OpenVendorUsb(const std::filesystem::path& sysRoot, const std::filesystem::path& devRoot,
                                          const std::string& path, uint32_t* error);
std::unique_ptr<IDeviceNotifier> CreateUeventNotifier(const std::filesystem::path& sysRoot,
                                                      const std::filesystem::path& devRoot);

// BlueZ: the GATT services of connected devices, and opening one.
std::vector<std::string> EnumBluezGattServices(uint16_t serviceShortUuid);
std::unique_ptr<IGattService> OpenBluezGattService(const std::string& path, uint32_t* error);

}  // namespace platform::linuxdev
