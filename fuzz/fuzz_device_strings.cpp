// The device parsers that read what a device or the kernel hands us: report
// descriptors, string descriptors, udev's HID ids and the simulated tablet's
// description.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/device/linux/report_descriptor.h"
#include "platform/device/linux/string_descriptor.h"
#include "platform/device/linux/udev_devices.h"
#include "platform/device/sim/sim_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform::linuxdev;
  ParseTopLevelCollections(data, size);
  DescriptorPayload payload;
  if (StringDescriptorPayload(data, size, payload) && payload.size) {
    volatile uint8_t last = payload.data[payload.size - 1];
    (void)last;
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  ParseHidId(text);
  ParseBluetoothAddress(text);
  platform::simdev::SimTabletDesc desc;
  platform::simdev::DescFromJson(text, desc);
  return 0;
}
