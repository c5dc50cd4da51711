/*
 * Looks for the device part of a HID interface's parent id inside a GATT service path, to tell
 * whether both belong to one device.
 */
#include "platform/device/device_services.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

bool HasBleHidChild(IDeviceServices& services, const std::string& servicePath) {
  for (const HidInterfaceInfo& hid : services.EnumHidInterfaces()) {
    const std::string& id = hid.parentDeviceId;
    if (id.find("256C") == std::string::npos || id.find("BTHLEDEVICE") == std::string::npos) continue;
    const size_t from = id.find("_DEV");
    const size_t to = id.rfind('\\');
    if (from == std::string::npos || to == std::string::npos || to <= from) continue;
    // "..._DEV_VID&02256C_PID&0064_REV&0001_AABBCCDDEEFF\8&..." yields the text up to the address.
    // Since that is included, two devices of one model stay apart.
    if (servicePath.find(Lower(id.substr(from, to - from))) != std::string::npos) return true;
  }
  return false;
}

}  // namespace platform
