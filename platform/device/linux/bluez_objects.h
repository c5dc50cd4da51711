#pragma once
// What BlueZ publishes on D-Bus, as plain values, and how it maps onto the
// GATT service interfaces of device_services.h. The bus layer (bluez_bus.h)
// turns replies and signals into these values; everything here is testable
// without a bus.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/device/gatt_device.h"

namespace platform::linuxdev {

inline constexpr const char* kBluezService = "org.bluez";
inline constexpr const char* kBluezDeviceInterface = "org.bluez.Device1";
inline constexpr const char* kBluezGattServiceInterface = "org.bluez.GattService1";
inline constexpr const char* kBluezGattCharInterface = "org.bluez.GattCharacteristic1";
inline constexpr uint16_t kTabletVendorId = 0x256C;

// Property values of the types BlueZ uses: b, integers, s and o, as, ay.
using BluezValue = std::variant<bool, int64_t, std::string, std::vector<std::string>, std::vector<uint8_t>>;
using BluezProperties = std::map<std::string, BluezValue>;
using BluezInterfaces = std::map<std::string, BluezProperties>;
// ObjectManager.GetManagedObjects: object path → interface → properties.
using BluezObjects = std::map<std::string, BluezInterfaces>;

// Device1.Modalias: "usb:v256Cp0064d0110" or "bluetooth:v...".
struct Modalias {
  std::string source;
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint16_t version = 0;
};
std::optional<Modalias> ParseModalias(const std::string& text);

// 0xFFE1 for "0000ffe1-0000-1000-8000-00805f9b34fb"; 0 for UUIDs outside the
// Bluetooth base UUID's 16-bit range.
uint16_t ShortUuidOf(const std::string& uuid);

struct BluezCharacteristic {
  std::string objectPath;
  GattCharacteristic info;
};

struct BluezGattService {
  std::string path;            // MakeGattServicePath
  std::string serviceObject;   // /org/bluez/hci0/dev_AA_BB_CC_DD_EE_FF/service0020
  std::string deviceObject;
  std::vector<BluezCharacteristic> characteristics;  // by attribute handle
};

// The services `serviceShortUuid` of connected devices whose modalias names
// `vendorId`, in object path order; one per device.
std::vector<BluezGattService> FindGattServices(const BluezObjects& objects, uint16_t serviceShortUuid,
                                               uint16_t vendorId);

// The new value in a PropertiesChanged of a characteristic; nullopt for any
// other change.
std::optional<std::vector<uint8_t>> NotifiedValue(const std::string& interface, const BluezProperties& changed);

// The device-service error for a D-Bus error name.
uint32_t ErrorOfBluez(const std::string& errorName);

}  // namespace platform::linuxdev
