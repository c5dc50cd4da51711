// Device-change notices from the udev monitor: udev announces a device once
// its rules have run, so an arrival's node is ready to open with the
// permissions they grant. Paths of removed devices cannot be read any more,
// so the notifier remembers the paths each device produced when it arrived
// (or when the watcher started).

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/device/linux/linux_device_services.h"
#include "platform/device/linux/udev_devices.h"
#include "platform/device/notice_store.h"

namespace platform::linuxdev {
namespace {

using Paths = std::vector<std::pair<DeviceInterfaceClass, std::string>>;

Paths PathsOf(const HidrawNode& node) {
  Paths paths;
  for (const auto& info : node.interfaces) paths.emplace_back(DeviceInterfaceClass::kHid, info.path);
  return paths;
}

class UdevNotifier final : public IDeviceNotifier {
 public:
  UdevNotifier() = default;

  ~UdevNotifier() override {
    if (m_Thread.joinable()) {
      const uint64_t one = 1;
      (void)!::write(m_Wake, &one, sizeof one);
      m_Thread.join();
    }
    if (m_Monitor) udev_monitor_unref(m_Monitor);
    if (m_Wake >= 0) ::close(m_Wake);
  }

  uint64_t RegisterDeviceNotify(WindowHandle wnd, DeviceInterfaceClass cls) override {
    const uint64_t id = m_Store.Register(wnd, cls);
    std::call_once(m_Started, [this] { m_StartResult = Start(); });
    return id;
  }

  void UnregisterDeviceNotify(uint64_t registration) override { m_Store.Unregister(registration); }
  std::optional<DevBroadcastDeviceInterface> TakeNotice(int64_t lParam) override { return m_Store.Take(lParam); }

 private:
  // Without a monitor there are no notices; the driver's periodic scans still work.
  Result<void> Start() {
    Result<UdevContext> context = UdevContext::Create();
    if (!context) return context.error();
    m_Udev.emplace(std::move(context.value()));
    m_Monitor = udev_monitor_new_from_netlink(m_Udev->get(), "udev");
    if (!m_Monitor) return LastSysError("udev_monitor_new_from_netlink");
    udev_monitor_filter_add_match_subsystem_devtype(m_Monitor, "hidraw", nullptr);
    udev_monitor_filter_add_match_subsystem_devtype(m_Monitor, "usb", "usb_interface");
    if (udev_monitor_enable_receiving(m_Monitor) < 0) return LastSysError("udev_monitor_enable_receiving");
    // Listening before the first look: nothing that arrives in between is missed.
    for (const HidrawNode& node : EnumHidrawNodes(m_Udev->get())) m_Known[node.syspath] = PathsOf(node);
    for (const VendorUsbInterface& iface : EnumVendorUsbInterfaces(m_Udev->get()))
      m_Known[iface.syspath] = {{DeviceInterfaceClass::kWinUsb, iface.path}};
    m_Wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_Wake < 0) return LastSysError("eventfd");
    m_Thread = std::thread([this] { Run(); });
    return {};
  }

  void Run() {
    const int monitorFd = udev_monitor_get_fd(m_Monitor);
    for (;;) {
      pollfd fds[2] = {{monitorFd, POLLIN, 0}, {m_Wake, POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents) return;
      while (udev_device* dev = udev_monitor_receive_device(m_Monitor)) {
        Handle(dev);
        udev_device_unref(dev);
      }
    }
  }

  void Handle(udev_device* dev) {
    const std::string action = udev_device_get_action(dev) ? udev_device_get_action(dev) : "";
    const std::string syspath = udev_device_get_syspath(dev) ? udev_device_get_syspath(dev) : "";
    const std::string subsystem = udev_device_get_subsystem(dev) ? udev_device_get_subsystem(dev) : "";
    if (action == "add") {
      if (m_Known.count(syspath)) return;  // announced already
      Paths paths;
      if (subsystem == "hidraw") {
        if (auto node = DescribeHidraw(dev)) paths = PathsOf(*node);
      } else if (auto iface = DescribeUsbInterface(dev)) {
        paths.emplace_back(DeviceInterfaceClass::kWinUsb, iface->path);
      }
      if (paths.empty()) return;
      m_Known[syspath] = paths;
      for (const auto& [cls, path] : paths) m_Store.Publish(cls, DBT_DEVICEARRIVAL, path);
    } else if (action == "remove") {
      auto it = m_Known.find(syspath);
      if (it == m_Known.end()) return;
      for (const auto& [cls, path] : it->second) m_Store.Publish(cls, DBT_DEVICEREMOVECOMPLETE, path);
      m_Known.erase(it);
    }
  }

  NoticeStore m_Store;
  std::once_flag m_Started;
  Result<void> m_StartResult;
  std::optional<UdevContext> m_Udev;     // watcher thread only, after Start
  udev_monitor* m_Monitor = nullptr;
  std::map<std::string, Paths> m_Known;  // by syspath; watcher thread only, after Start
  int m_Wake = -1;
  std::thread m_Thread;
};

}  // namespace

std::unique_ptr<IDeviceNotifier> CreateUdevNotifier() { return std::make_unique<UdevNotifier>(); }

}  // namespace platform::linuxdev
