#pragma once
// One D-Bus connection to BlueZ: the calls the GATT backend makes, each with
// a short time-out, and value-changed notifications of characteristics.
//
// Lock order: m_WatchLock is never held while a watcher's own lock is taken
// or a notification callback runs.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/gatt_device.h"
#include "platform/device/linux/bluez_objects.h"

namespace platform::linuxdev {

inline constexpr int kBluezCallTimeoutMs = 2000;

class BluezQtThread;
class BluezSignalSink;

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

  // Calls `callback` on the Qt thread with every new value of the
  // characteristic; its first watcher starts notifications and its last one
  // stops them. 0 with `*error` set when they cannot start. No callback runs
  // once Unwatch has returned; a callback must not end its own watch.
  uint64_t Watch(const std::string& characteristic, GattNotifyCallback callback, uint32_t* error);
  void Unwatch(uint64_t id);

  // From the signal sink, on the Qt thread.
  void OnPropertiesChanged(const std::string& objectPath, const std::string& interface,
                           const BluezProperties& changed);

 private:
  struct Watcher;
  struct PathWatch {
    std::map<uint64_t, std::shared_ptr<Watcher>> watchers;
  };

  BluezBus(std::shared_ptr<BluezQtThread> qtThread, std::string connectionName);
  bool Call(const std::string& path, const char* interface, const char* method, uint32_t* error);
  bool ConnectSignal(const std::string& path, bool connect);

  const std::shared_ptr<BluezQtThread> m_QtThread;
  const std::string m_ConnectionName;
  BluezSignalSink* m_Sink = nullptr;  // lives on the Qt thread; made and deleted there

  std::mutex m_WatchLock;  // guards m_Paths and m_NextId
  std::map<std::string, PathWatch> m_Paths;
  uint64_t m_NextId = 1;
};

}  // namespace platform::linuxdev
