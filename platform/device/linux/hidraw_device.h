#pragma once
// IHidDevice on a hidraw node; string requests go to the USB device through
// usbfs, since hidraw cannot ask for arbitrary string descriptors.

#include <filesystem>
#include <memory>

#include "platform/device/hid_device.h"

namespace platform::linuxdev {

// `usbDevNode` is empty for a Bluetooth device (no string requests there).
std::unique_ptr<IHidDevice> OpenHidraw(const std::filesystem::path& devNode, const std::filesystem::path& usbDevNode,
                                       HidAccess access, uint32_t* error);

}  // namespace platform::linuxdev
