/*
 * Talks to BlueZ over one sd-bus connection and hands characteristic value changes to callbacks on
 * a thread of its own. That thread runs Run, which processes the bus under m_BusLock; OnSignal
 * parses a change into m_Pending, and Run swaps the list out and passes it to Deliver with the
 * lock released. Method calls run on the caller's thread through Send, under the same lock, and
 * then wake the loop. The Read helpers turn messages into the Bluez maps; when one returns false,
 * the whole message is dropped.
 */
#include "platform/device/linux/bluez_bus.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/device/device_errors.h"
#include "platform/device/linux/sd_bus_library.h"

namespace platform::linuxdev {
namespace {

constexpr const char* kObjectManagerInterface = "org.freedesktop.DBus.ObjectManager";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr uint64_t kCallTimeoutUs = uint64_t{kBluezCallTimeoutMs} * 1000;

void SetError(uint32_t* error, uint32_t value) {
  if (error) *error = value;
}

// Reads one variant: `out` gets its content when it is a type the backend
// uses; any other content is skipped. False when the message is malformed.
bool ReadVariant(sd_bus_message* m, std::optional<BluezValue>& out) {
  char type = 0;
  const char* contents = nullptr;
  if (SdBus().sd_bus_message_peek_type(m, &type, &contents) <= 0 || type != SD_BUS_TYPE_VARIANT || !contents) return false;
  const std::string sig = contents;
  if (SdBus().sd_bus_message_enter_container(m, SD_BUS_TYPE_VARIANT, contents) < 0) return false;
  bool read = true;
  if (sig == "b") {
    // sd-bus stores a D-Bus boolean through an int pointer, so `v` must not be a bool.
    int v = 0;
    read = SdBus().sd_bus_message_read_basic(m, 'b', &v) > 0;
    out = v != 0;
  } else if (sig == "y") {
    uint8_t v = 0;
    read = SdBus().sd_bus_message_read_basic(m, 'y', &v) > 0;
    // The integer widths all end up as int64_t, so a lookup has one integer type to ask for.
    out = int64_t{v};
  } else if (sig == "n") {
    int16_t v = 0;
    read = SdBus().sd_bus_message_read_basic(m, 'n', &v) > 0;
    out = int64_t{v};
  } else if (sig == "q") {
    uint16_t v = 0;
    read = SdBus().sd_bus_message_read_basic(m, 'q', &v) > 0;
    out = int64_t{v};
  } else if (sig == "i") {
    int32_t v = 0;
    read = SdBus().sd_bus_message_read_basic(m, 'i', &v) > 0;
    out = int64_t{v};
  } else if (sig == "u") {
    uint32_t v = 0;
    read = SdBus().sd_bus_message_read_basic(m, 'u', &v) > 0;
    out = int64_t{v};
  } else if (sig == "x") {
    int64_t v = 0;
    read = SdBus().sd_bus_message_read_basic(m, 'x', &v) > 0;
    out = v;
  } else if (sig == "t") {
    uint64_t v = 0;
    read = SdBus().sd_bus_message_read_basic(m, 't', &v) > 0;
    out = static_cast<int64_t>(v);
  } else if (sig == "s" || sig == "o") {
    const char* v = nullptr;
    read = SdBus().sd_bus_message_read_basic(m, sig[0], &v) > 0;
    out = std::string(v ? v : "");
  } else if (sig == "ay") {
    const void* data = nullptr;
    size_t size = 0;
    // The array stays in the message's memory and is copied at once; an empty one still counts as
    // a value.
    read = SdBus().sd_bus_message_read_array(m, 'y', &data, &size) >= 0;
    const auto* bytes = static_cast<const uint8_t*>(data);
    out = std::vector<uint8_t>(bytes, bytes + size);
  } else if (sig == "as" || sig == "ao") {
    std::vector<std::string> list;
    // For "as" the text after the first character is the element signature "s", and sig[1] is the
    // same type as a single char.
    read = SdBus().sd_bus_message_enter_container(m, SD_BUS_TYPE_ARRAY, sig.c_str() + 1) >= 0;
    const char* v = nullptr;
    while (read && SdBus().sd_bus_message_read_basic(m, sig[1], &v) > 0) list.emplace_back(v ? v : "");
    read = read && SdBus().sd_bus_message_exit_container(m) >= 0;
    out = std::move(list);
  } else {
    read = SdBus().sd_bus_message_skip(m, contents) >= 0;  // dictionaries and other arrays: nothing the backend reads
  }
  // Leaving the container moves the read position behind the variant. It fails while content is
  // unread, hence the skip for types not stored.
  return read && SdBus().sd_bus_message_exit_container(m) >= 0;
}

// a{sv}
bool ReadProperties(sd_bus_message* m, BluezProperties& out) {
  if (SdBus().sd_bus_message_enter_container(m, SD_BUS_TYPE_ARRAY, "{sv}") < 0) return false;
  for (;;) {
    // Entering gives a positive value for an entry, 0 at the end of the array and a negative one
    // on error.
    const int r = SdBus().sd_bus_message_enter_container(m, SD_BUS_TYPE_DICT_ENTRY, "sv");
    if (r < 0) return false;
    if (r == 0) break;
    const char* name = nullptr;
    if (SdBus().sd_bus_message_read_basic(m, 's', &name) <= 0) return false;
    std::optional<BluezValue> value;
    if (!ReadVariant(m, value)) return false;
    // A skipped type leaves `value` empty, and the property is then absent from the map.
    if (value) out[name] = std::move(*value);
    if (SdBus().sd_bus_message_exit_container(m) < 0) return false;
  }
  return SdBus().sd_bus_message_exit_container(m) >= 0;
}

// a{oa{sa{sv}}}
bool ReadObjects(sd_bus_message* m, BluezObjects& out) {
  if (SdBus().sd_bus_message_enter_container(m, SD_BUS_TYPE_ARRAY, "{oa{sa{sv}}}") < 0) return false;
  for (;;) {
    int r = SdBus().sd_bus_message_enter_container(m, SD_BUS_TYPE_DICT_ENTRY, "oa{sa{sv}}");
    if (r < 0) return false;
    if (r == 0) break;
    const char* path = nullptr;
    if (SdBus().sd_bus_message_read_basic(m, 'o', &path) <= 0) return false;
    BluezInterfaces& interfaces = out[path];
    if (SdBus().sd_bus_message_enter_container(m, SD_BUS_TYPE_ARRAY, "{sa{sv}}") < 0) return false;
    for (;;) {
      r = SdBus().sd_bus_message_enter_container(m, SD_BUS_TYPE_DICT_ENTRY, "sa{sv}");
      if (r < 0) return false;
      if (r == 0) break;
      const char* name = nullptr;
      if (SdBus().sd_bus_message_read_basic(m, 's', &name) <= 0) return false;
      // Parsing goes straight into the map, so a failure leaves `out` half filled;
      // GetManagedObjects then discards it.
      if (!ReadProperties(m, interfaces[name])) return false;
      if (SdBus().sd_bus_message_exit_container(m) < 0) return false;
    }
    if (SdBus().sd_bus_message_exit_container(m) < 0 || SdBus().sd_bus_message_exit_container(m) < 0) return false;
  }
  return SdBus().sd_bus_message_exit_container(m) >= 0;
}

std::string MatchRule(const std::string& path) {
  return std::string("type='signal',sender='") + kBluezService + "',path='" + path + "',interface='" +
         kPropertiesInterface + "',member='PropertiesChanged'";
}

}  // namespace

// One registered callback, shared by m_Paths and a delivery in progress. `alive` is tested and
// cleared under `lock`, so a Deliver that copied the pointer before Unwatch ran skips the callback
// afterwards.
struct BluezBus::Watcher {
  std::mutex lock;  // held while the callback runs
  bool alive = true;
  GattNotifyCallback callback;
};

namespace {

constexpr const char* kSystemBusSocket = "/run/dbus/system_bus_socket";

// Whether a system bus is there to reach, asked without any bus library.
bool SystemBusPresent() {
  const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
  if (address && *address) return true;
  struct stat st {};
  // A socket file that nobody listens on still passes; Connect then gives null when the open
  // fails.
  return ::stat(kSystemBusSocket, &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

std::shared_ptr<BluezBus> BluezBus::Connect(const std::string& address) {
  // The library is loaded only for a bus that can be there.
  if (address.empty() && !SystemBusPresent()) return nullptr;
  if (!LoadSdBus()) return nullptr;
  sd_bus* bus = nullptr;
  int r = 0;
  if (address.empty()) {
    r = SdBus().sd_bus_open_system(&bus);
  } else {
    r = SdBus().sd_bus_new(&bus);
    if (r >= 0) r = SdBus().sd_bus_set_address(bus, address.c_str());
    // Makes sd-bus register with the bus daemon as a client; this has to be set before the start.
    if (r >= 0) r = SdBus().sd_bus_set_bus_client(bus, 1);
    if (r >= 0) r = SdBus().sd_bus_start(bus);
  }
  if (r < 0) {
    // `bus` may still be null here, which sd-bus accepts; otherwise the unfinished connection is
    // released.
    SdBus().sd_bus_flush_close_unref(bus);
    return nullptr;
  }
  return std::shared_ptr<BluezBus>(new BluezBus(bus));
}

// The thread starts in the body, once the other members exist. Its lambda holds its own reference
// to m_Alive, so the flag outlives the object when the destructor runs on that thread.
BluezBus::BluezBus(sd_bus* bus) : m_Bus(bus), m_WakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  m_Thread = std::thread([this, alive = m_Alive] { Run(*alive); });
}

// Stops the loop before freeing what it uses: the flag is set under m_BusLock, where Run tests it,
// and Wake gets the thread out of poll. A thread cannot join itself, so that case is told apart.
BluezBus::~BluezBus() {
  // Every link holds the bus, so no watch is left.
  {
    std::lock_guard<std::mutex> guard(m_BusLock);
    m_Ending = true;
  }
  Wake();
  if (m_Thread.get_id() == std::this_thread::get_id()) {
    // The last holder let go in a callback: the loop sees the flag and returns without us.
    *m_Alive = false;
    m_Thread.detach();
  } else {
    m_Thread.join();
  }
  for (auto& [path, watch] : m_Paths) SdBus().sd_bus_slot_unref(watch.match);
  SdBus().sd_bus_flush_close_unref(m_Bus);
  if (m_WakeFd >= 0) close(m_WakeFd);
}

bool BluezBus::IsConnected() const {
  std::lock_guard<std::mutex> guard(m_BusLock);
  return SdBus().sd_bus_is_open(m_Bus) > 0;
}

// Adds 1 to the eventfd's counter, so a wake sent before the loop reaches poll is not lost.
// Several wakes add up and one read clears them.
void BluezBus::Wake() {
  const uint64_t one = 1;
  if (m_WakeFd >= 0) (void)!write(m_WakeFd, &one, sizeof one);
}

// Each round processes the bus, delivers the changes unlocked, and sleeps in poll when there was
// nothing to deliver. `alive` is passed in because a callback may have destroyed the object; no
// member may be touched after Deliver until it is tested.
void BluezBus::Run(const std::atomic<bool>& alive) {
  for (;;) {
    pollfd fds[2] = {{-1, 0, 0}, {m_WakeFd, POLLIN, 0}};
    int timeoutMs = -1;
    std::vector<Change> ready;
    {
      std::lock_guard<std::mutex> guard(m_BusLock);
      if (m_Ending) return;
      int r = 0;
      // One call handles at most one message, so it repeats until 0 says that nothing is left.
      while ((r = SdBus().sd_bus_process(m_Bus, nullptr)) > 0) {
      }
      // A lost connection does not end the thread here: changes already queued are still
      // delivered, and IsConnected reports the loss.
      if (r < 0 && r != -ECONNRESET && r != -ENOTCONN) return;
      ready.swap(m_Pending);
      fds[0].fd = SdBus().sd_bus_get_fd(m_Bus);
      fds[0].events = static_cast<short>(SdBus().sd_bus_get_events(m_Bus));
      uint64_t until = 0;
      if (SdBus().sd_bus_get_timeout(m_Bus, &until) > 0 && until != UINT64_MAX) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const uint64_t nowUs = uint64_t(now.tv_sec) * 1000000 + uint64_t(now.tv_nsec) / 1000;
        // The deadline is an absolute monotonic time, while poll wants milliseconds from now.
        // Rounding up avoids waking early and spinning: 1500 us left give (1500 + 999) / 1000 = 2
        // ms.
        timeoutMs = until <= nowUs ? 0 : static_cast<int>((until - nowUs + 999) / 1000);
      }
    }
    for (const Change& change : ready) {
      Deliver(change);
      if (!alive) return;
    }
    // Callbacks take time and may have made calls, so the bus is processed again before any sleep.
    if (!ready.empty()) continue;
    if (poll(fds, 2, timeoutMs) < 0 && errno != EINTR) return;
    if (fds[1].revents & POLLIN) {
      uint64_t count = 0;
      (void)!read(m_WakeFd, &count, sizeof count);
    }
  }
}

// Parses and queues, no more: a callback run from here would hold m_BusLock. The body starts with
// the interface name and the changed properties; the invalidated names after them are not read. A
// malformed signal is dropped, and 0 lets sd-bus go on as usual.
int BluezBus::OnSignal(sd_bus_message* message, void* self, sd_bus_error*) {
  auto* bus = static_cast<BluezBus*>(self);  // called within sd_bus_process, m_BusLock held
  const char* interface = nullptr;
  Change change;
  if (SdBus().sd_bus_message_read_basic(message, 's', &interface) <= 0 || !ReadProperties(message, change.changed)) return 0;
  change.path = SdBus().sd_bus_message_get_path(message) ? SdBus().sd_bus_message_get_path(message) : "";
  change.interface = interface ? interface : "";
  bus->m_Pending.push_back(std::move(change));
  return 0;
}

// Blocks for up to the time-out with m_BusLock held, so other calls and the loop wait meanwhile.
// The caller still owns `call` and must release `*reply` too.
bool BluezBus::Send(sd_bus_message* call, sd_bus_message** reply, uint32_t* error) {
  sd_bus_error failure = SD_BUS_ERROR_NULL;
  int r = 0;
  {
    std::lock_guard<std::mutex> guard(m_BusLock);
    r = SdBus().sd_bus_call(m_Bus, call, kCallTimeoutUs, &failure, reply);
  }
  // The call may have read signals the loop has not seen yet.
  Wake();
  if (r < 0) {
    SetError(error, failure.name ? ErrorOfBluez(failure.name) : kErrGenFailure);
    SdBus().sd_bus_error_free(&failure);
    return false;
  }
  SdBus().sd_bus_error_free(&failure);
  return true;
}

// Building the message needs m_BusLock, which must be free again before Send takes it, as the
// mutex is not recursive.
std::optional<BluezObjects> BluezBus::GetManagedObjects(uint32_t* error) {
  sd_bus_message* call = nullptr;
  sd_bus_message* reply = nullptr;
  {
    std::lock_guard<std::mutex> guard(m_BusLock);
    if (SdBus().sd_bus_message_new_method_call(m_Bus, &call, kBluezService, "/", kObjectManagerInterface,
                                       "GetManagedObjects") < 0) {
      SetError(error, kErrGenFailure);
      return std::nullopt;
    }
  }
  const bool sent = Send(call, &reply, error);
  SdBus().sd_bus_message_unref(call);
  if (!sent) return std::nullopt;
  BluezObjects objects;
  const char* signature = SdBus().sd_bus_message_get_signature(reply, true);
  const bool read = signature && std::string(signature) == "a{oa{sa{sv}}}" && ReadObjects(reply, objects);
  SdBus().sd_bus_message_unref(reply);
  if (!read) {
    SetError(error, kErrGenFailure);
    return std::nullopt;
  }
  return objects;
}

// The arguments are the bytes as "ay" and an options dictionary with one entry. A reply from BlueZ
// is awaited for a write command too, so true means that BlueZ reported no error.
bool BluezBus::WriteValue(const std::string& characteristic, const uint8_t* data, size_t size, bool withoutResponse,
                          uint32_t* error) {
  sd_bus_message* call = nullptr;
  {
    std::lock_guard<std::mutex> guard(m_BusLock);
    int r = SdBus().sd_bus_message_new_method_call(m_Bus, &call, kBluezService, characteristic.c_str(),
                                           kBluezGattCharInterface, "WriteValue");
    if (r >= 0) r = SdBus().sd_bus_message_append_array(call, 'y', data, size);
    if (r >= 0) r = SdBus().sd_bus_message_append(call, "a{sv}", 1, "type", "s", withoutResponse ? "command" : "request");
    if (r < 0) {
      SdBus().sd_bus_message_unref(call);
      SetError(error, kErrGenFailure);
      return false;
    }
  }
  sd_bus_message* reply = nullptr;
  const bool sent = Send(call, &reply, error);
  SdBus().sd_bus_message_unref(call);
  SdBus().sd_bus_message_unref(reply);
  return sent;
}

bool BluezBus::Call(const std::string& path, const char* interface, const char* method, uint32_t* error) {
  sd_bus_message* call = nullptr;
  {
    std::lock_guard<std::mutex> guard(m_BusLock);
    if (SdBus().sd_bus_message_new_method_call(m_Bus, &call, kBluezService, path.c_str(), interface, method) < 0) {
      SetError(error, kErrGenFailure);
      return false;
    }
  }
  sd_bus_message* reply = nullptr;
  const bool sent = Send(call, &reply, error);
  SdBus().sd_bus_message_unref(call);
  SdBus().sd_bus_message_unref(reply);
  return sent;
}

// Holds m_WatchLock from the lookup to the insertion. Two first watchers of a path thus cannot
// both start it, and a value that arrives during StartNotify waits in Deliver until its watcher is
// listed. Later watchers share the match and send nothing.
uint64_t BluezBus::Watch(const std::string& characteristic, GattNotifyCallback callback, uint32_t* error) {
  auto watcher = std::make_shared<Watcher>();
  watcher->callback = std::move(callback);
  std::lock_guard<std::mutex> guard(m_WatchLock);
  PathWatch& entry = m_Paths[characteristic];
  if (entry.watchers.empty()) {
    // Listen before notifications start, so the first value is not missed.
    int r = 0;
    {
      std::lock_guard<std::mutex> busGuard(m_BusLock);
      r = SdBus().sd_bus_add_match(m_Bus, &entry.match, MatchRule(characteristic).c_str(), &BluezBus::OnSignal, this);
    }
    if (r < 0) {
      m_Paths.erase(characteristic);
      SetError(error, kErrGenFailure);
      return 0;
    }
    if (!Call(characteristic, kBluezGattCharInterface, "StartNotify", error)) {
      std::lock_guard<std::mutex> busGuard(m_BusLock);
      SdBus().sd_bus_slot_unref(entry.match);
      m_Paths.erase(characteristic);
      return 0;
    }
  }
  // Ids start at 1, which leaves 0 free to mean failure.
  const uint64_t id = m_NextId++;
  entry.watchers[id] = std::move(watcher);
  return id;
}

// Takes the watcher off the list, so later deliveries miss it, then clears `alive` for a delivery
// that already copied it. An unknown id does nothing, and ids are unique across paths.
void BluezBus::Unwatch(uint64_t id) {
  std::shared_ptr<Watcher> watcher;
  {
    std::lock_guard<std::mutex> guard(m_WatchLock);
    for (auto it = m_Paths.begin(); it != m_Paths.end(); ++it) {
      const auto found = it->second.watchers.find(id);
      if (found == it->second.watchers.end()) continue;
      watcher = std::move(found->second);
      it->second.watchers.erase(found);
      if (it->second.watchers.empty()) {
        // Sent with m_WatchLock still held, so that a new Watch of the same path cannot slip its
        // StartNotify in before this and be stopped by it.
        Call(it->first, kBluezGattCharInterface, "StopNotify", nullptr);  // a vanished device has stopped anyway
        std::lock_guard<std::mutex> busGuard(m_BusLock);
        SdBus().sd_bus_slot_unref(it->second.match);
        m_Paths.erase(it);
      }
      break;
    }
  }
  if (!watcher) return;
  std::lock_guard<std::mutex> guard(watcher->lock);  // waits for a running callback
  watcher->alive = false;
}

// Copies the watchers under m_WatchLock and calls them without it, so a callback may itself add a
// watch or write a value.
void BluezBus::Deliver(const Change& change) {
  const std::optional<std::vector<uint8_t>> value = NotifiedValue(change.interface, change.changed);
  if (!value) return;
  std::vector<std::shared_ptr<Watcher>> targets;
  {
    std::lock_guard<std::mutex> guard(m_WatchLock);
    const auto it = m_Paths.find(change.path);
    if (it == m_Paths.end()) return;
    for (const auto& [id, watcher] : it->second.watchers) targets.push_back(watcher);
  }
  for (const std::shared_ptr<Watcher>& watcher : targets) {
    std::lock_guard<std::mutex> guard(watcher->lock);
    if (watcher->alive) watcher->callback(value->data(), value->size());
  }
}

}  // namespace platform::linuxdev
