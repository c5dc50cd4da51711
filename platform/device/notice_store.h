#pragma once
// The registrations and undelivered records of device-change notices, shared
// by the Linux and the simulated notifier: each backend only detects changes
// and calls Publish.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/device/device_notice.h"

namespace platform {

class NoticeStore {
 public:
  // Untaken records older than this many notices are dropped, so a window
  // that never takes them cannot grow the store.
  static constexpr size_t kMaxPendingNotices = 1024;

  uint64_t Register(WindowHandle wnd, DeviceInterfaceClass cls);
  void Unregister(uint64_t registration);
  std::optional<DevBroadcastDeviceInterface> Take(int64_t lParam);

  // Posts WM_DEVICECHANGE(event, notice number) to every window registered
  // for `cls`. Returns how many windows it reached.
  int Publish(DeviceInterfaceClass cls, uint64_t event, const std::string& path);

 private:
  struct Registration {
    WindowHandle wnd = 0;
    DeviceInterfaceClass cls = DeviceInterfaceClass::kHid;
  };
  std::mutex m_Lock;  // guards everything below; never held while posting
  uint64_t m_NextRegistration = 1;
  int64_t m_NextNotice = 1;
  std::map<uint64_t, Registration> m_Registrations;
  std::map<int64_t, DevBroadcastDeviceInterface> m_Pending;
};

}  // namespace platform
