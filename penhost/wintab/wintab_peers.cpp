#include "penhost/wintab/wintab_peers.h"

#include <algorithm>

#include "penhost/wintab/notice_outbox.h"
#include "platform/core/clock.h"
#include "platform/display/displays.h"
#include "platform/system/process.h"
#include "platform/window/endpoint.h"

namespace penhost::wintab {

VirtualScreen VirtualScreenOf(platform::IDisplays& displays) {
  const auto monitors = displays.EnumMonitors();
  if (monitors.empty()) return {};
  platform::DisplayRect r = monitors.front().monitorRect;
  for (const auto& m : monitors) {
    r.left = std::min(r.left, m.monitorRect.left);
    r.top = std::min(r.top, m.monitorRect.top);
    r.right = std::max(r.right, m.monitorRect.right);
    r.bottom = std::max(r.bottom, m.monitorRect.bottom);
  }
  return VirtualScreen{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

ZWintabPeers::ZWintabPeers(platform::IDisplays& displays)
    : m_Displays(displays), m_Outbox(std::make_unique<ZNoticeOutbox>()) {}

ZWintabPeers::~ZWintabPeers() = default;

std::string ZWintabPeers::ProcessImagePath(uint32_t pid) { return platform::GetProcessImagePath(pid); }

bool ZWintabPeers::IsProcessAlive(uint32_t pid) { return platform::IsProcessAlive(pid); }

std::string ZWintabPeers::WindowText(platform::WindowHandle hwnd) {
  return platform::GetWindowText(hwnd).value_or(std::string());
}

VirtualScreen ZWintabPeers::GetVirtualScreen() { return VirtualScreenOf(m_Displays); }

// The notices before a wait are due before it: the outbox's thread takes them.
void ZWintabPeers::SleepMs(uint32_t ms) {
  m_Outbox->Release();
  platform::Clock().SleepMs(ms);
}

void ZWintabPeers::PostNotice(platform::WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) {
  m_Outbox->Queue(hwnd, msg, wParam, lParam);
}

// The client is inside its own WTClose request when this is due, so a
// synchronous send could only wait for it; posted, it keeps its place
// behind the notices before it.
void ZWintabPeers::SendNotice(platform::WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) {
  m_Outbox->Queue(hwnd, msg, wParam, lParam);
}

void ZWintabPeers::PeerSpoke(uint32_t pid) { m_Outbox->ClearUnreachable(pid); }

void ZWintabPeers::HoldNotices() { m_Outbox->Hold(); }

void ZWintabPeers::SendHeldNotices() { m_Outbox->SendHeld(); }

}  // namespace penhost::wintab
