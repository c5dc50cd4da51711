// Device-change notices of the simulated world: a watcher thread waits on
// inotify for descriptions coming and going in the tablets folder, compares
// the plugged tablets' interfaces with the last look and publishes what came
// and went. It runs only while a window is registered. Each plug of a tablet
// carries its own plug id, so an unplug and a replug between two looks still
// give a removal and an arrival. Without inotify it looks every
// kSimNoticePollMs instead.

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <thread>
#include <tuple>

#include "platform/device/notice_store.h"
#include "platform/device/sim/sim_device_services.h"
#include "platform/device/sim/sim_wire.h"

namespace platform::simdev {
namespace {

constexpr int kSimNoticePollMs = 100;
constexpr uint32_t kWatchedChanges = IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE;
// Room for a burst of events; the names are not needed, only that something changed.
constexpr size_t kInotifyBufferSize = 4096;

using Interface = std::tuple<DeviceInterfaceClass, std::string, uint64_t>;  // class, path, plug id
using InterfaceSet = std::set<Interface>;

InterfaceSet Snapshot(const std::filesystem::path& simDir) {
  InterfaceSet out;
  for (const SimTabletDesc& d : ListSimTablets(simDir)) {
    const uint64_t plug = d.plugId;
    for (const auto& h : d.hid) out.emplace(DeviceInterfaceClass::kHid, h.path, plug);
    for (const auto& u : d.usb) out.emplace(DeviceInterfaceClass::kWinUsb, u.path, plug);
    for (const auto& g : d.gatt)
      if (g.service == kGattServiceFFE0) out.emplace(DeviceInterfaceClass::kGattFFE0, g.path, plug);
  }
  return out;
}

class SimNotifier final : public IDeviceNotifier {
 public:
  explicit SimNotifier(std::filesystem::path simDir) : m_SimDir(std::move(simDir)) {}

  ~SimNotifier() override {
    if (m_Thread.joinable()) {
      const uint64_t one = 1;
      (void)!::write(m_Wake, &one, sizeof one);
      m_Thread.join();
    }
    if (m_Inotify >= 0) ::close(m_Inotify);
    if (m_Wake >= 0) ::close(m_Wake);
  }

  uint64_t RegisterDeviceNotify(WindowHandle wnd, DeviceInterfaceClass cls) override {
    const uint64_t id = m_Store.Register(wnd, cls);
    std::call_once(m_Started, [this] { Start(); });
    return id;
  }

  void UnregisterDeviceNotify(uint64_t registration) override { m_Store.Unregister(registration); }

  std::optional<DevBroadcastDeviceInterface> TakeNotice(int64_t lParam) override { return m_Store.Take(lParam); }

 private:
  void Start() {
    m_Wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_Wake < 0) return;
    // The folder is watched before the first look, so nothing slips between the two.
    std::error_code ec;
    std::filesystem::create_directories(TabletsDir(m_SimDir), ec);
    m_Inotify = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (m_Inotify >= 0 && ::inotify_add_watch(m_Inotify, TabletsDir(m_SimDir).c_str(), kWatchedChanges) < 0) {
      ::close(m_Inotify);
      m_Inotify = -1;
    }
    m_Known = Snapshot(m_SimDir);
    m_Thread = std::thread([this] { Run(); });
  }

  void Run() {
    for (;;) {
      pollfd fds[2] = {{m_Wake, POLLIN, 0}, {m_Inotify, POLLIN, 0}};
      const int ready = ::poll(fds, m_Inotify >= 0 ? 2 : 1, m_Inotify >= 0 ? -1 : kSimNoticePollMs);
      if (ready < 0 && errno != EINTR) return;
      if (fds[0].revents) return;
      if (m_Inotify >= 0) {
        if (!(fds[1].revents & POLLIN)) continue;
        alignas(inotify_event) char events[kInotifyBufferSize];
        while (::read(m_Inotify, events, sizeof events) > 0) {
        }
      }
      Compare();
    }
  }

  void Compare() {
    InterfaceSet now = Snapshot(m_SimDir);
    for (const auto& [cls, path, plug] : m_Known)
      if (!now.count({cls, path, plug})) m_Store.Publish(cls, DBT_DEVICEREMOVECOMPLETE, path);
    for (const auto& [cls, path, plug] : now)
      if (!m_Known.count({cls, path, plug})) m_Store.Publish(cls, DBT_DEVICEARRIVAL, path);
    m_Known = std::move(now);
  }

  const std::filesystem::path m_SimDir;
  NoticeStore m_Store;
  InterfaceSet m_Known;  // watcher thread only, after the start
  std::once_flag m_Started;
  int m_Wake = -1;     // eventfd the destructor signals
  int m_Inotify = -1;  // -1: look every kSimNoticePollMs
  std::thread m_Thread;
};

}  // namespace

std::unique_ptr<IDeviceNotifier> CreateSimNotifier(const std::filesystem::path& simDir) {
  return std::make_unique<SimNotifier>(simDir);
}

}  // namespace platform::simdev
