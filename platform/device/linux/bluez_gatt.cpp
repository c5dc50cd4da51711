// Bluetooth LE GATT on Linux: BlueZ's objects on the system bus, mapped to
// the service paths and characteristics the driver works with.

#include "platform/device/linux/bluez_gatt.h"

#include <mutex>

#include "platform/device/linux/bluez_bus.h"
#include "platform/device/linux/bluez_objects.h"
#include "platform/device/linux/linux_device_services.h"

namespace platform::linuxdev {
namespace {

void SetError(uint32_t* error, uint32_t value) {
  if (error) *error = value;
}

class BluezSubscription final : public IGattSubscription {
 public:
  BluezSubscription(std::shared_ptr<BluezBus> bus, uint64_t id) : m_Bus(std::move(bus)), m_Id(id) {}
  ~BluezSubscription() override { m_Bus->Unwatch(m_Id); }

 private:
  const std::shared_ptr<BluezBus> m_Bus;
  const uint64_t m_Id;
};

class BluezGattLink final : public IGattService {
 public:
  BluezGattLink(std::shared_ptr<BluezBus> bus, BluezGattService service)
      : m_Bus(std::move(bus)), m_Service(std::move(service)) {}

  std::vector<GattCharacteristic> GetCharacteristics() override {
    std::vector<GattCharacteristic> out;
    for (const BluezCharacteristic& c : m_Service.characteristics) out.push_back(c.info);
    return out;
  }

  std::unique_ptr<IGattSubscription> Subscribe(const GattCharacteristic& characteristic, GattNotifyCallback callback,
                                               uint32_t* error) override {
    const BluezCharacteristic* c = Find(characteristic);
    if (!c || !c->info.notifiable || !callback) {
      SetError(error, kErrInvalidParameter);
      return nullptr;
    }
    const uint64_t id = m_Bus->Watch(c->objectPath, std::move(callback), error);
    if (id == 0) return nullptr;
    return std::make_unique<BluezSubscription>(m_Bus, id);
  }

  bool WriteValue(const GattCharacteristic& characteristic, const uint8_t* data, size_t size, bool withoutResponse,
                  uint32_t* error) override {
    const BluezCharacteristic* c = Find(characteristic);
    if (!c || (!data && size > 0)) {
      SetError(error, kErrInvalidParameter);
      return false;
    }
    return m_Bus->WriteValue(c->objectPath, data, size, withoutResponse, error);
  }

  // BlueZ keeps a paired device's objects while it is away; a write to it
  // fails and is logged by the caller. The link itself is not watched here.
  bool IsConnected() override { return m_Bus->IsConnected(); }

 private:
  // Characteristics are named by their attribute handle, as the caller got them.
  const BluezCharacteristic* Find(const GattCharacteristic& characteristic) const {
    for (const BluezCharacteristic& c : m_Service.characteristics)
      if (c.info.attributeHandle == characteristic.attributeHandle) return &c;
    return nullptr;
  }

  const std::shared_ptr<BluezBus> m_Bus;
  const BluezGattService m_Service;
};

std::vector<BluezGattService> ServicesOn(BluezBus& bus, uint16_t serviceShortUuid, uint32_t* error) {
  const std::optional<BluezObjects> objects = bus.GetManagedObjects(error);
  if (!objects) return {};
  return FindGattServices(*objects, serviceShortUuid, kTabletVendorId);
}

// The system bus connection, made again after it was lost or never came up.
struct SystemBusSlot {
  std::mutex lock;  // guards bus
  std::shared_ptr<BluezBus> bus;
};

std::shared_ptr<BluezBus> SystemBus() {
  static SystemBusSlot slot;
  std::lock_guard<std::mutex> guard(slot.lock);
  if (!slot.bus || !slot.bus->IsConnected()) slot.bus = BluezBus::Connect({});
  return slot.bus;
}

// The service UUID is part of the path: "{0000ffe0-0000-1000-8000-00805f9b34fb}".
uint16_t ServiceUuidOfPath(const std::string& path) {
  const size_t open = path.find('{');
  return open == std::string::npos ? 0 : ShortUuidOf(path.substr(open + 1, 36));
}

}  // namespace

std::vector<std::string> EnumBluezGattServices(BluezBus& bus, uint16_t serviceShortUuid) {
  std::vector<std::string> out;
  for (const BluezGattService& service : ServicesOn(bus, serviceShortUuid, nullptr)) out.push_back(service.path);
  return out;
}

std::unique_ptr<IGattService> OpenBluezGattService(const std::shared_ptr<BluezBus>& bus, const std::string& path,
                                                   uint32_t* error) {
  for (BluezGattService& service : ServicesOn(*bus, ServiceUuidOfPath(path), nullptr))
    if (service.path == path) return std::make_unique<BluezGattLink>(bus, std::move(service));
  SetError(error, kErrFileNotFound);
  return nullptr;
}

std::vector<std::string> EnumBluezGattServices(uint16_t serviceShortUuid) {
  const std::shared_ptr<BluezBus> bus = SystemBus();
  return bus ? EnumBluezGattServices(*bus, serviceShortUuid) : std::vector<std::string>();
}

std::unique_ptr<IGattService> OpenBluezGattService(const std::string& path, uint32_t* error) {
  const std::shared_ptr<BluezBus> bus = SystemBus();
  if (!bus) {
    SetError(error, kErrFileNotFound);
    return nullptr;
  }
  return OpenBluezGattService(bus, path, error);
}

}  // namespace platform::linuxdev
