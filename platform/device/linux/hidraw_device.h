#pragma once
// IHidDevice on a hidraw node; string requests go to the USB device through
// libusb, since hidraw cannot ask for arbitrary string descriptors.

#include <filesystem>
#include <memory>

#include "platform/core/result.h"
#include "platform/device/hid_device.h"

namespace platform::linuxdev {

// `usbDevNode` is empty for a Bluetooth device (no string requests there).
// The error names the node and the errno of the failed open.
Result<std::unique_ptr<IHidDevice>> OpenHidraw(const std::filesystem::path& devNode,
                                               const std::filesystem::path& usbDevNode, HidAccess access);

}  // namespace platform::linuxdev
