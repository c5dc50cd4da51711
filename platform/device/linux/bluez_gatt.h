#pragma once
// GATT services of connected Bluetooth LE tablets through one BlueZ bus
// connection. The process-wide functions of linux_device_services.h use the
// system bus; tests hand a private bus with a stand-in BlueZ.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/gatt_device.h"

namespace platform::linuxdev {

class BluezBus;

// Every connected device of the vendor with the service `serviceShortUuid`;
// empty when the bus or BlueZ does not answer.
std::vector<std::string> EnumBluezGattServices(BluezBus& bus, uint16_t serviceShortUuid);

// The service of an enumerated path. Null with `*error` set: kErrFileNotFound
// when no connected device has it.
std::unique_ptr<IGattService> OpenBluezGattService(const std::shared_ptr<BluezBus>& bus, const std::string& path,
                                                   uint32_t* error);

}  // namespace platform::linuxdev
