// Device-change notices of the simulated world: a watcher thread compares the
// plugged tablets' interfaces every kSimNoticePollMs and publishes what came
// and went. It runs only while a window is registered. Each plug of a tablet
// carries its own plug id, so an unplug and a replug between two looks still
// give a removal and an arrival.

#include <atomic>
#include <condition_variable>
#include <set>
#include <thread>
#include <tuple>

#include "platform/device/notice_store.h"
#include "platform/device/sim/sim_device_services.h"

namespace platform::simdev {
namespace {

constexpr int kSimNoticePollMs = 100;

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
    {
      std::lock_guard<std::mutex> guard(m_StopLock);
      m_Stop = true;
    }
    m_StopCv.notify_all();
    if (m_Thread.joinable()) m_Thread.join();
  }

  uint64_t RegisterDeviceNotify(WindowHandle wnd, DeviceInterfaceClass cls) override {
    const uint64_t id = m_Store.Register(wnd, cls);
    std::call_once(m_Started, [this] {
      m_Known = Snapshot(m_SimDir);
      m_Thread = std::thread([this] { Run(); });
    });
    return id;
  }

  void UnregisterDeviceNotify(uint64_t registration) override { m_Store.Unregister(registration); }

  std::optional<DevBroadcastDeviceInterface> TakeNotice(int64_t lParam) override { return m_Store.Take(lParam); }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(m_StopLock);
    while (!m_StopCv.wait_for(lock, std::chrono::milliseconds(kSimNoticePollMs), [this] { return m_Stop; })) {
      lock.unlock();
      InterfaceSet now = Snapshot(m_SimDir);
      for (const auto& [cls, path, plug] : m_Known)
        if (!now.count({cls, path, plug})) m_Store.Publish(cls, DBT_DEVICEREMOVECOMPLETE, path);
      for (const auto& [cls, path, plug] : now)
        if (!m_Known.count({cls, path, plug})) m_Store.Publish(cls, DBT_DEVICEARRIVAL, path);
      m_Known = std::move(now);
      lock.lock();
    }
  }

  const std::filesystem::path m_SimDir;
  NoticeStore m_Store;
  InterfaceSet m_Known;  // watcher thread only, after the start
  std::once_flag m_Started;
  std::mutex m_StopLock;  // guards m_Stop
  std::condition_variable m_StopCv;
  bool m_Stop = false;
  std::thread m_Thread;
};

}  // namespace

std::unique_ptr<IDeviceNotifier> CreateSimNotifier(const std::filesystem::path& simDir) {
  return std::make_unique<SimNotifier>(simDir);
}

}  // namespace platform::simdev
