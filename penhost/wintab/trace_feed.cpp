#include "penhost/wintab/trace_feed.h"

#include <string>
#include <vector>

#include "foundation/identity.h"
#include "foundation/json_util.h"
#include "penhost/wintab/monitor_feed.h"
#include "penhost/wintab/trace_json.h"
#include "platform/window/endpoint.h"

namespace penhost::wintab {
namespace {

void SendJson(const std::string& text, bool withNul) {
  const platform::WindowHandle monitor = MonitorWnd();
  if (!monitor) return;
  std::vector<uint8_t> bytes(text.begin(), text.end());
  if (withNul) bytes.push_back(0);
  platform::SendCopyData(monitor, 0, foundation::kCopyKindTraceRequest, bytes, kMonitorSendTimeoutMs);
}

}  // namespace

void TraceRequest(std::span<const uint8_t> record) {
  if (!MonitorWnd()) return;
  SendJson(foundation::json::ToStyled(RequestToJson(record)), false);
}

void TraceText(uint32_t pid, std::string_view utf8Text) {
  if (!MonitorWnd()) return;
  Json::Value obj(Json::objectValue);
  obj["PID"] = pid;
  obj["text"] = std::string(utf8Text);
  SendJson(foundation::json::ToStyled(obj), true);
}

}  // namespace penhost::wintab
