#include "foundation/cfg_wnd_copy.h"

#include "foundation/identity.h"
#include "foundation/json_helpers.h"
#include "platform/window/endpoint.h"

namespace foundation {

std::vector<uint8_t> CfgWndCmdBytes(int cmd, const Json::Value& param, uint64_t msgWnd) {
  Json::Value msg(Json::objectValue);
  msg["cmd"] = cmd;
  msg["param"] = param;
  msg["MsgWnd"] = Json::UInt64(msgWnd);
  const std::string text = json::ToStyled(msg);
  std::vector<uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

std::optional<int64_t> SendCfgWndCmd(platform::WindowHandle target, int cmd, const Json::Value& param,
                                     uint64_t msgWnd, uint32_t timeoutMs) {
  return platform::SendCopyData(target, kSuiteMarker, kCopyKindToCfgWnd, CfgWndCmdBytes(cmd, param, msgWnd),
                                timeoutMs);
}

}  // namespace foundation
