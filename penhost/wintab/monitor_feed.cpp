#include "penhost/wintab/monitor_feed.h"

#include <atomic>
#include <string>
#include <vector>

#include "foundation/identity.h"
#include "platform/window/endpoint.h"
#include "platform/window/window.h"

namespace penhost {
namespace {
std::atomic<platform::WindowHandle> g_MonitorWnd{0};
}  // namespace

void FindMonitorWnd() {
  if (platform::IsWindow(g_MonitorWnd.load())) return;
  g_MonitorWnd = platform::FindWindowByProp(foundation::kPropWinTabMonitor, foundation::kSuiteMarker);
}

platform::WindowHandle MonitorWnd() { return g_MonitorWnd.load(); }

int64_t SendToMonitor(uint64_t kind, std::string_view text, bool withNul) {
  const platform::WindowHandle wnd = g_MonitorWnd.load();
  if (!wnd) return 0;
  std::vector<uint8_t> bytes(text.begin(), text.end());
  if (withNul) bytes.push_back(0);
  return platform::SendCopyData(wnd, 0, kind, bytes, kMonitorSendTimeoutMs).value_or(0);
}

int64_t SendTextToMonitor(std::string_view text) {
  return SendToMonitor(foundation::kCopyKindTraceText, text, true);
}

}  // namespace penhost
