#pragma once
// The vendor USB interface of a device, opened through libusb.

#include <memory>

#include "platform/core/result.h"
#include "platform/device/linux/udev_devices.h"
#include "platform/device/linux/usb_handle.h"
#include "platform/device/usb_device.h"

namespace platform::linuxdev {

// Claims the interface (detaching a kernel driver until the device is
// closed). `*error` gets the driver's error value, the result the reason.
Result<std::unique_ptr<IUsbDevice>> OpenVendorUsb(const VendorUsbInterface& iface, uint32_t* error);

}  // namespace platform::linuxdev
