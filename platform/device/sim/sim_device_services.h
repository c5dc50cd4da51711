#pragma once
// The simulated device world: the tablets tools/tablet-sim serves in
// <simDir>/tablets (see sim_wire.h), found, opened and watched like real
// devices.

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/device/device_services.h"
#include "platform/device/sim/sim_wire.h"

namespace platform::simdev {

// The plugged tablets: descriptions whose socket answers, sorted by id.
std::vector<SimTabletDesc> ListSimTablets(const std::filesystem::path& simDir);

std::unique_ptr<IHidDevice> OpenSimHid(const std::filesystem::path& socket, const std::string& path,
                                       HidAccess access, uint32_t* error);
std::unique_ptr<IUsbDevice> OpenSimUsb(const std::filesystem::path& socket, const SimUsbInterface& iface,
                                       uint32_t* error);
std::unique_ptr<IGattService> OpenSimGatt(const std::filesystem::path& socket, const SimGattService& service,
                                          uint32_t* error);
std::unique_ptr<IDeviceNotifier> CreateSimNotifier(const std::filesystem::path& simDir);

std::unique_ptr<IDeviceServices> CreateSimDeviceServices(const std::filesystem::path& simDir);

}  // namespace platform::simdev
