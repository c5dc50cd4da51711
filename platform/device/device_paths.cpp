/*
 * Formats device fields into Windows-shaped paths and parent ids, without touching a device.
 * BleDeviceText supplies the same device text to HID paths, HID parent ids and GATT paths, which
 * is what lets HasBleHidChild match them after lower-casing. Changing its format in one builder
 * alone would break that match.
 */
#include "platform/device/device_paths.h"

#include <cctype>
#include <cstdio>

namespace platform {
namespace {

constexpr const char* kHidClassLower = "{4d1e55b2-f16f-11cf-88cb-001111000030}";
constexpr const char* kWinUsbClassLower = "{62f12d4c-3431-4efd-8dd7-8e9aab18d30c}";
constexpr const char* kHogpServiceLower = "{00001812-0000-1000-8000-00805f9b34fb}";
// Windows numbers the enumerator's instance prefix by bus depth; any fixed
// digit keeps the "&"-parts apart the same way.
constexpr int kUsbInstanceDepth = 7;
constexpr int kBleInstanceDepth = 8;

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because toupper() is undefined for negative values.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string BleDeviceText(const BleDeviceFields& f) {
  char buf[96];
  // The mask keeps 48 bits, so the address takes exactly 12 digits. The "02" is fixed text before
  // the vendor id: 0x256c becomes "vid&02256c".
  std::snprintf(buf, sizeof buf, "_dev_vid&02%04x_pid&%04x_rev&%04x_%012llx", f.vendorId, f.productId,
                f.revision, static_cast<unsigned long long>(f.address & 0xFFFFFFFFFFFFull));
  return buf;
}

}  // namespace

std::string MakeUsbHidPath(const UsbHidPathFields& f) {
  char buf[200];
  char col[16] = "";
  // Collections count from 1 but the last number of the path from 0: collection 2 gives "&col02"
  // and "0001", while 0 gives no "&col" part and "0000".
  if (f.collection > 0) std::snprintf(col, sizeof col, "&col%02d", f.collection);
  std::snprintf(buf, sizeof buf, "\\\\?\\hid#vid_%04x&pid_%04x&mi_%02d%s#%d&%08x&0&%04d#%s", f.vendorId,
                f.productId, f.interfaceNumber, col, kUsbInstanceDepth, f.instance,
                f.collection > 0 ? f.collection - 1 : 0, kHidClassLower);
  return buf;
}

std::string MakeUsbHidParentId(const UsbHidPathFields& f) {
  char buf[120];
  // Ends in the interface number and ignores the collection, so collections of one interface share
  // a parent id.
  std::snprintf(buf, sizeof buf, "USB\\VID_%04X&PID_%04X&MI_%02d\\%d&%08X&0&%04d", f.vendorId, f.productId,
                f.interfaceNumber, kUsbInstanceDepth, f.instance, f.interfaceNumber);
  return buf;
}

std::string MakeBleHidPath(const BleDeviceFields& f, int collection) {
  char col[16] = "";
  if (collection > 0) std::snprintf(col, sizeof col, "_col%02d", collection);
  char tail[64];
  std::snprintf(tail, sizeof tail, "#%d&%08x&0&%04d#", kBleInstanceDepth, f.instance,
                collection > 0 ? collection - 1 : 0);
  return std::string("\\\\?\\hid#") + kHogpServiceLower + BleDeviceText(f) + col + tail + kHidClassLower;
}

std::string MakeBleHidParentId(const BleDeviceFields& f) {
  char tail[48];
  std::snprintf(tail, sizeof tail, "\\%d&%08X&0&0", kBleInstanceDepth, f.instance);
  // `tail` needs no Upper since %08X already prints capitals.
  return "BTHLEDEVICE\\" + Upper(std::string(kHogpServiceLower) + BleDeviceText(f)) + tail;
}

std::string MakeGattServicePath(const BleDeviceFields& f, uint16_t serviceShortUuid) {
  char service[48];
  std::snprintf(service, sizeof service, "{0000%04x-0000-1000-8000-00805f9b34fb}", serviceShortUuid);
  char tail[48];
  std::snprintf(tail, sizeof tail, "#%d&%08x&0&0000#", kBleInstanceDepth, f.instance);
  // The service id stands at both ends, the second time as the interface class.
  return std::string("\\\\?\\bthledevice#") + service + BleDeviceText(f) + tail + service;
}

std::string MakeVendorUsbPath(uint16_t vendorId, uint16_t productId, int interfaceNumber, uint32_t instance) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "\\\\?\\usb#vid_%04x&pid_%04x&mi_%02d#%d&%08x&0&%04d#%s", vendorId, productId,
                interfaceNumber, kUsbInstanceDepth, instance, interfaceNumber, kWinUsbClassLower);
  return buf;
}

uint32_t InstanceIdOf(const std::string& text) {
  uint32_t hash = 2166136261u;
  // Bytes are taken as unsigned, so the hash does not depend on the sign of char; the product
  // wraps at 32 bits.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace platform
