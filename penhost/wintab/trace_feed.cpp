#include "penhost/wintab/trace_feed.h"

#include <string>

#include "foundation/identity.h"
#include "foundation/json_helpers.h"
#include "penhost/wintab/monitor_feed.h"
#include "penhost/wintab/trace_json.h"

namespace penhost::wintab {

void TraceRequest(std::span<const uint8_t> record) {
  if (!MonitorWnd()) return;
  SendToMonitor(foundation::kCopyKindTraceRequest, foundation::json::ToStyled(RequestToJson(record)), false);
}

void TraceText(uint32_t pid, std::string_view utf8Text) {
  if (!MonitorWnd()) return;
  Json::Value obj(Json::objectValue);
  obj["PID"] = pid;
  obj["text"] = std::string(utf8Text);
  SendToMonitor(foundation::kCopyKindTraceRequest, foundation::json::ToStyled(obj), true);
}

}  // namespace penhost::wintab
