/*
 * Turns BlueZ's object tree into the GATT services the driver works with, without using the bus
 * itself. FindGattServices walks the objects, follows a matching service to its device, builds the
 * path from the device's ids and address, and gathers the characteristics that point back to the
 * service. NotifiedValue and ErrorOfBluez translate signals and error names for the bus code. An
 * object that lacks a required property, or has it with another type, is passed over.
 */
#include "platform/device/linux/bluez_objects.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "platform/device/device_errors.h"
#include "platform/device/device_paths.h"
#include "platform/device/linux/udev_devices.h"

namespace platform::linuxdev {
namespace {

constexpr const char* kBaseUuidTail = "-0000-1000-8000-00805f9b34fb";

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Empty text is refused, as all_of would accept it and stoul would then throw.
bool IsHex(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// Callers pass exactly 4 digits checked with IsHex: stoul throws on text without a number, and a
// longer one would lose its upper bits.
uint16_t Hex16(const std::string& text) { return static_cast<uint16_t>(std::stoul(text, nullptr, 16)); }

// Null when the property is absent or holds another type, so one test covers both. Integers are
// stored as int64_t whatever their D-Bus width. The pointer is valid as long as `props` is
// unchanged.
template <class T>
const T* Property(const BluezProperties& props, const char* name) {
  const auto it = props.find(name);
  return it == props.end() ? nullptr : std::get_if<T>(&it->second);
}

const BluezProperties* Interface(const BluezInterfaces& interfaces, const char* name) {
  const auto it = interfaces.find(name);
  return it == interfaces.end() ? nullptr : &it->second;
}

bool HasFlag(const std::vector<std::string>* flags, const char* flag) {
  return flags && std::find(flags->begin(), flags->end(), flag) != flags->end();
}

// BlueZ names characteristic objects ".../charXXXX" after the attribute
// handle; newer versions also publish it as "Handle".
uint16_t AttributeHandleOf(const std::string& objectPath, const BluezProperties& props) {
  // A value outside 1 to 0xFFFF is ignored and the object name decides; a result of 0 means
  // unknown.
  if (const int64_t* handle = Property<int64_t>(props, "Handle"); handle && *handle > 0 && *handle <= 0xFFFF)
    return static_cast<uint16_t>(*handle);
  const size_t at = objectPath.rfind("/char");
  if (at == std::string::npos) return 0;
  // Skips the 5 characters of "/char": a path ending in "/char002a" leaves "002a", which gives
  // 0x002A, or 42.
  const std::string digits = objectPath.substr(at + 5);
  return digits.size() == 4 && IsHex(digits) ? Hex16(digits) : 0;
}

// The path fields of a connected device of the vendor, or nullopt.
std::optional<BleDeviceFields> DeviceFieldsOf(const BluezProperties& device, uint16_t vendorId) {
  const bool* connected = Property<bool>(device, "Connected");
  const std::string* modalias = Property<std::string>(device, "Modalias");
  const std::string* address = Property<std::string>(device, "Address");
  if (!connected || !*connected || !modalias || !address) return std::nullopt;
  const std::optional<Modalias> ids = ParseModalias(*modalias);
  const std::optional<uint64_t> bdaddr = ParseBluetoothAddress(*address);
  if (!ids || ids->vendorId != vendorId || !bdaddr) return std::nullopt;
  BleDeviceFields fields;
  fields.vendorId = ids->vendorId;
  fields.productId = ids->productId;
  // The revision stays at its default: the HID side of the same device
  // (hidraw, HID_ID) carries no version, and the HID-child test needs both
  // ids to agree.
  fields.address = *bdaddr;
  fields.instance = InstanceIdOf(Lower(*address));  // as the hidraw side hashes HID_UNIQ
  return fields;
}

// Membership is decided by the Service property, not by how the paths nest. Without Flags a
// characteristic is still listed, but as neither notifiable nor writable.
std::vector<BluezCharacteristic> CharacteristicsOf(const BluezObjects& objects, const std::string& serviceObject) {
  std::vector<BluezCharacteristic> out;
  for (const auto& [path, interfaces] : objects) {
    const BluezProperties* chr = Interface(interfaces, kBluezGattCharInterface);
    if (!chr) continue;
    const std::string* service = Property<std::string>(*chr, "Service");
    const std::string* uuid = Property<std::string>(*chr, "UUID");
    if (!service || *service != serviceObject || !uuid) continue;
    const auto* flags = Property<std::vector<std::string>>(*chr, "Flags");
    BluezCharacteristic c;
    c.objectPath = path;
    c.info.shortUuid = ShortUuidOf(*uuid);
    c.info.attributeHandle = AttributeHandleOf(path, *chr);
    c.info.notifiable = HasFlag(flags, "notify");
    c.info.writable = HasFlag(flags, "write");
    c.info.writableWithoutResponse = HasFlag(flags, "write-without-response");
    out.push_back(std::move(c));
  }
  // Attribute handles give the device's own order, which GetCharacteristics promises. Unknown
  // handles, being 0, come first, and equal ones keep the order of the walk.
  std::stable_sort(out.begin(), out.end(), [](const BluezCharacteristic& a, const BluezCharacteristic& b) {
    return a.info.attributeHandle < b.info.attributeHandle;
  });
  return out;
}

}  // namespace

// Accepts text such as "usb:v256Cp006Dd0001": 15 characters after the colon, with v, p and d at 0,
// 5 and 10, each followed by 4 hex digits. The example gives "usb", 0x256C, 0x006D and 0x0001.
std::optional<Modalias> ParseModalias(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::string ids = text.substr(colon + 1);
  if (ids.size() != 15 || ids[0] != 'v' || ids[5] != 'p' || ids[10] != 'd') return std::nullopt;
  const std::string vendor = ids.substr(1, 4), product = ids.substr(6, 4), version = ids.substr(11, 4);
  if (!IsHex(vendor) || !IsHex(product) || !IsHex(version)) return std::nullopt;
  return Modalias{text.substr(0, colon), Hex16(vendor), Hex16(product), Hex16(version)};
}

// Characters 4 to 7 hold the short form: "0000ffe0-0000-1000-8000-00805f9b34fb" gives 0xFFE0. The
// first 4 must be zeros, as a 32-bit value would not fit the result.
uint16_t ShortUuidOf(const std::string& uuid) {
  const std::string lower = Lower(uuid);
  // The length is tested first, since compare throws when its start lies beyond the end.
  if (lower.size() != 36 || lower.compare(0, 4, "0000") != 0 || lower.compare(8, std::string::npos, kBaseUuidTail) != 0)
    return 0;
  const std::string digits = lower.substr(4, 4);
  return IsHex(digits) ? Hex16(digits) : 0;
}

// A service is left out without an error when its device is not connected, belongs to another
// vendor or lacks a needed property.
std::vector<BluezGattService> FindGattServices(const BluezObjects& objects, uint16_t serviceShortUuid,
                                               uint16_t vendorId) {
  std::vector<BluezGattService> out;
  std::set<std::string> devicesListed;
  for (const auto& [path, interfaces] : objects) {
    const BluezProperties* service = Interface(interfaces, kBluezGattServiceInterface);
    if (!service) continue;
    const std::string* uuid = Property<std::string>(*service, "UUID");
    const std::string* devicePath = Property<std::string>(*service, "Device");
    if (!uuid || !devicePath || ShortUuidOf(*uuid) != serviceShortUuid) continue;
    if (devicesListed.count(*devicePath)) continue;  // one interface per device, as the paths would collide
    const auto device = objects.find(*devicePath);
    if (device == objects.end()) continue;
    const BluezProperties* deviceProps = Interface(device->second, kBluezDeviceInterface);
    if (!deviceProps) continue;
    const std::optional<BleDeviceFields> fields = DeviceFieldsOf(*deviceProps, vendorId);
    if (!fields) continue;
    devicesListed.insert(*devicePath);
    BluezGattService entry;
    entry.path = MakeGattServicePath(*fields, serviceShortUuid);
    entry.serviceObject = path;
    entry.deviceObject = *devicePath;
    entry.characteristics = CharacteristicsOf(objects, path);
    out.push_back(std::move(entry));
  }
  return out;
}

// A signal about other properties carries no Value and gives nullopt. A Value of zero bytes is
// still a value, and Deliver passes it on with size 0.
std::optional<std::vector<uint8_t>> NotifiedValue(const std::string& interface, const BluezProperties& changed) {
  if (interface != kBluezGattCharInterface) return std::nullopt;
  const auto* value = Property<std::vector<uint8_t>>(changed, "Value");
  if (!value) return std::nullopt;
  return *value;
}

// The table is built once, at the first call. A name it does not list becomes kErrGenFailure, so
// callers cannot tell such errors apart.
uint32_t ErrorOfBluez(const std::string& errorName) {
  static const std::map<std::string, uint32_t> kErrors = {
      {"org.freedesktop.DBus.Error.NoReply", kErrSemTimeout},
      {"org.freedesktop.DBus.Error.Timeout", kErrSemTimeout},
      {"org.freedesktop.DBus.Error.TimedOut", kErrSemTimeout},
      {"org.freedesktop.DBus.Error.ServiceUnknown", kErrDeviceNotConnected},
      {"org.freedesktop.DBus.Error.UnknownObject", kErrDeviceNotConnected},
      {"org.freedesktop.DBus.Error.UnknownMethod", kErrDeviceNotConnected},
      {"org.freedesktop.DBus.Error.Disconnected", kErrDeviceNotConnected},
      {"org.bluez.Error.NotConnected", kErrDeviceNotConnected},
      {"org.bluez.Error.NotPermitted", kErrAccessDenied},
      {"org.bluez.Error.NotAuthorized", kErrAccessDenied},
      {"org.bluez.Error.InvalidArguments", kErrInvalidParameter},
      {"org.bluez.Error.InvalidValueLength", kErrInvalidParameter},
      {"org.bluez.Error.NotSupported", kErrNotSupported},
      {"org.bluez.Error.InProgress", kErrBusy},
  };
  const auto it = kErrors.find(errorName);
  return it == kErrors.end() ? kErrGenFailure : it->second;
}

}  // namespace platform::linuxdev
