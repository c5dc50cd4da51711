// Device-change notices from the kernel's uevents. Paths of removed devices
// cannot be read any more, so the notifier remembers the paths each device
// path produced when it arrived (or when the watcher started).

#include <linux/netlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/device/linux/linux_device_services.h"
#include "platform/device/linux/sysfs_hid.h"
#include "platform/device/linux/uevent.h"
#include "platform/device/notice_store.h"

namespace platform::linuxdev {
namespace {

constexpr uint32_t kKernelUeventGroup = 1;
constexpr size_t kUeventBufferSize = 8192;

using Paths = std::vector<std::pair<DeviceInterfaceClass, std::string>>;

class UeventNotifier final : public IDeviceNotifier {
 public:
  UeventNotifier(std::filesystem::path sysRoot, std::filesystem::path devRoot)
      : m_SysRoot(std::move(sysRoot)), m_DevRoot(std::move(devRoot)) {}

  ~UeventNotifier() override {
    if (m_Thread.joinable()) {
      const uint64_t one = 1;
      (void)!::write(m_Wake, &one, sizeof one);
      m_Thread.join();
    }
    if (m_Socket >= 0) ::close(m_Socket);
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
    for (const HidrawNode& node : EnumHidrawNodes(m_SysRoot, m_DevRoot)) {
      const auto dev = std::filesystem::canonical(m_SysRoot / "class" / "hidraw" / node.name, m_Ignored);
      if (!m_Ignored) m_Known["/" + dev.lexically_relative(std::filesystem::canonical(m_SysRoot, m_Ignored)).string()] =
          PathsOf(node);
    }
    m_Socket = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
    m_Wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_Socket < 0 || m_Wake < 0) return;  // no notices; the periodic scans still work
    sockaddr_nl addr{};
    addr.nl_family = AF_NETLINK;
    addr.nl_groups = kKernelUeventGroup;
    if (::bind(m_Socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return;
    m_Thread = std::thread([this] { Run(); });
  }

  static Paths PathsOf(const HidrawNode& node) {
    Paths paths;
    for (const auto& info : node.interfaces) paths.emplace_back(DeviceInterfaceClass::kHid, info.path);
    return paths;
  }

  void Run() {
    std::vector<char> buffer(kUeventBufferSize);
    for (;;) {
      pollfd fds[2] = {{m_Socket, POLLIN, 0}, {m_Wake, POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents) return;
      const ssize_t n = ::recv(m_Socket, buffer.data(), buffer.size(), MSG_DONTWAIT);
      if (n <= 0) continue;
      Uevent ev;
      if (ParseUevent(buffer.data(), static_cast<size_t>(n), ev)) Handle(ev);
    }
  }

  void Handle(const Uevent& ev) {
    const bool hid = ev.subsystem == "hidraw";
    const bool usb = ev.subsystem == "usb" && ev.Var("DEVTYPE") == "usb_interface";
    if (!hid && !usb) return;
    if (ev.action == "add") {
      Paths paths;
      if (hid) {
        const std::string name = std::filesystem::path(ev.devpath).filename().string();
        if (auto node = DescribeHidraw(m_SysRoot, m_DevRoot, name)) paths = PathsOf(*node);
      } else if (auto iface = DescribeUsbInterface(m_SysRoot, m_DevRoot, m_SysRoot / ev.devpath.substr(1))) {
        paths.emplace_back(DeviceInterfaceClass::kWinUsb, iface->path);
      }
      if (paths.empty()) return;
      m_Known[ev.devpath] = paths;
      for (const auto& [cls, path] : paths) m_Store.Publish(cls, DBT_DEVICEARRIVAL, path);
    } else if (ev.action == "remove") {
      auto it = m_Known.find(ev.devpath);
      if (it == m_Known.end()) return;
      for (const auto& [cls, path] : it->second) m_Store.Publish(cls, DBT_DEVICEREMOVECOMPLETE, path);
      m_Known.erase(it);
    }
  }

  const std::filesystem::path m_SysRoot;
  const std::filesystem::path m_DevRoot;
  NoticeStore m_Store;
  std::once_flag m_Started;
  std::error_code m_Ignored;
  std::map<std::string, Paths> m_Known;  // watcher thread only, after Start
  int m_Socket = -1;
  int m_Wake = -1;
  std::thread m_Thread;
};

}  // namespace

std::unique_ptr<IDeviceNotifier> CreateUeventNotifier(const std::filesystem::path& sysRoot,
                                                      const std::filesystem::path& devRoot) {
  return std::make_unique<UeventNotifier>(sysRoot, devRoot);
}

}  // namespace platform::linuxdev
