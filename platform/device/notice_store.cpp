#include "platform/device/notice_store.h"

#include <vector>

#include "platform/window/message_loop.h"

namespace platform {

uint64_t NoticeStore::Register(WindowHandle wnd, DeviceInterfaceClass cls) {
  if (wnd == 0) return 0;
  std::lock_guard<std::mutex> guard(m_Lock);
  const uint64_t id = m_NextRegistration++;
  m_Registrations[id] = Registration{wnd, cls};
  return id;
}

void NoticeStore::Unregister(uint64_t registration) {
  std::lock_guard<std::mutex> guard(m_Lock);
  m_Registrations.erase(registration);
}

std::optional<DevBroadcastDeviceInterface> NoticeStore::Take(int64_t lParam) {
  std::lock_guard<std::mutex> guard(m_Lock);
  auto it = m_Pending.find(lParam);
  if (it == m_Pending.end()) return std::nullopt;
  DevBroadcastDeviceInterface record = std::move(it->second);
  m_Pending.erase(it);
  return record;
}

int NoticeStore::Publish(DeviceInterfaceClass cls, uint64_t event, const std::string& path) {
  std::vector<std::pair<WindowHandle, int64_t>> posts;
  {
    std::lock_guard<std::mutex> guard(m_Lock);
    for (const auto& [id, reg] : m_Registrations) {
      if (reg.cls != cls) continue;
      const int64_t notice = m_NextNotice++;
      m_Pending[notice] = DevBroadcastDeviceInterface{DBT_DEVTYP_DEVICEINTERFACE, cls, path};
      posts.emplace_back(reg.wnd, notice);
    }
    while (m_Pending.size() > kMaxPendingNotices) m_Pending.erase(m_Pending.begin());
  }
  int reached = 0;
  for (const auto& [wnd, notice] : posts) {
    if (PostMessage(wnd, WM_DEVICECHANGE, event, notice)) {
      ++reached;
    } else {
      Take(notice);
    }
  }
  return reached;
}

}  // namespace platform
