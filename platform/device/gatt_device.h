#pragma once
// A Bluetooth LE GATT service of a connected device, addressed by its
// Windows-shaped service interface path (see device_paths.h).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/device/device_errors.h"

namespace platform {

inline constexpr uint16_t kGattServiceFFE0 = 0xFFE0;   // the maker's vendor service
inline constexpr uint16_t kGattCharPenData = 0xFFE1;   // notify: input reports
inline constexpr uint16_t kGattCharCommand = 0xFFE2;   // write without response; notify: replies

struct GattCharacteristic {
  uint16_t shortUuid = 0;    // 16-bit UUID of the Bluetooth base UUID, 0 for others
  uint16_t attributeHandle = 0;
  bool notifiable = false;
  bool writable = false;
  bool writableWithoutResponse = false;
};

// Called on a thread of the Bluetooth stack with one notification's value.
using GattNotifyCallback = std::function<void(const uint8_t* data, size_t size)>;

// A live subscription; destroying it unsubscribes, and no callback runs once
// the destructor has returned.
class IGattSubscription {
 public:
  virtual ~IGattSubscription() = default;
};

// An open service. Thread-safe.
class IGattService {
 public:
  virtual ~IGattService() = default;

  // The characteristics of the service, in the device's order.
  virtual std::vector<GattCharacteristic> GetCharacteristics() = 0;

  // Value-changed notifications of one characteristic. Null when it cannot
  // notify or the device is gone.
  virtual std::unique_ptr<IGattSubscription> Subscribe(const GattCharacteristic& characteristic,
                                                       GattNotifyCallback callback,
                                                       uint32_t* error) = 0;

  // Writes a value; `withoutResponse` picks a write command over a write
  // request. True when the stack took the value.
  virtual bool WriteValue(const GattCharacteristic& characteristic, const uint8_t* data,
                          size_t size, bool withoutResponse, uint32_t* error) = 0;

  // False once the device went away under this service: no notification will
  // come through it again, and the service must be opened anew.
  virtual bool IsConnected() = 0;
};

}  // namespace platform
