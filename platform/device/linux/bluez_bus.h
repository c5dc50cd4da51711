#pragma once
// One D-Bus connection to BlueZ (sd-bus): the calls the GATT backend makes,
// each with a short time-out, and value-changed notifications of
// characteristics, delivered on the connection's own thread, which plays the
// Bluetooth stack thread.
//
// Lock order: m_WatchLock, then m_BusLock. Neither is held while a watcher's
// own lock is taken or a notification callback runs.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <systemd/sd-bus.h>

#include "platform/device/gatt_device.h"
#include "platform/device/linux/bluez_objects.h"


namespace platform::linuxdev {

inline constexpr int kBluezCallTimeoutMs = 2000;

class BluezBus {
 public:
  // The bus at `address`, or the system bus when it is empty; null when it
  // cannot be reached.
  static std::shared_ptr<BluezBus> Connect(const std::string& address);
  ~BluezBus();
  BluezBus(const BluezBus&) = delete;
  BluezBus& operator=(const BluezBus&) = delete;

  bool IsConnected() const;

  // ObjectManager.GetManagedObjects of BlueZ; nullopt with `*error` set on failure.
  std::optional<BluezObjects> GetManagedObjects(uint32_t* error);

  // GattCharacteristic1.WriteValue with the option "type" "command" (write
  // without response) or "request".
  bool WriteValue(const std::string& characteristic, const uint8_t* data, size_t size, bool withoutResponse,
                  uint32_t* error);

  // Calls `callback` on the bus thread with every new value of the
  // characteristic; its first watcher starts notifications and its last one
  // stops them. 0 with `*error` set when they cannot start. No callback runs
  // once Unwatch has returned; a callback must not end its own watch.
  uint64_t Watch(const std::string& characteristic, GattNotifyCallback callback, uint32_t* error);
  void Unwatch(uint64_t id);

 private:
  struct Watcher;
  struct PathWatch {
    sd_bus_slot* match = nullptr;  // the PropertiesChanged match of the path
    std::map<uint64_t, std::shared_ptr<Watcher>> watchers;
  };
  struct Change {
    std::string path;
    std::string interface;
    BluezProperties changed;
  };

  explicit BluezBus(sd_bus* bus);
  static int OnSignal(sd_bus_message* message, void* self, sd_bus_error* error);
  // A method call of BlueZ that takes and returns nothing.
  bool Call(const std::string& path, const char* interface, const char* method, uint32_t* error);
  // Sends `call` and waits for its reply; false with `*error` set on failure.
  bool Send(sd_bus_message* call, sd_bus_message** reply, uint32_t* error);
  void Run(const std::atomic<bool>& alive);
  void Wake();
  void Deliver(const Change& change);

  sd_bus* const m_Bus;
  mutable std::mutex m_BusLock;  // guards every use of m_Bus and m_Pending
  std::vector<Change> m_Pending;  // signals read, not yet delivered
  int m_WakeFd = -1;  // an eventfd: a call read messages the loop must process, or the loop must end
  bool m_Ending = false;

  std::mutex m_WatchLock;  // guards m_Paths and m_NextId
  std::map<std::string, PathWatch> m_Paths;
  uint64_t m_NextId = 1;

  const std::shared_ptr<std::atomic<bool>> m_Alive = std::make_shared<std::atomic<bool>>(true);
  std::thread m_Thread;  // last: started once everything above exists
};

}  // namespace platform::linuxdev
