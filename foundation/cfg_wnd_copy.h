#pragma once
// A JSON command sent to a settings window as copied data: the styled text
// {"cmd", "param", "MsgWnd"} with its terminating zero, the suite's marker as
// wParam and the settings window's copied-data kind.

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/window/messages.h"

namespace foundation {

// The bytes sent: `msgWnd` is the sender's window that answers.
std::vector<uint8_t> CfgWndCmdBytes(int cmd, const Json::Value& param, uint64_t msgWnd);
// The target's answer; nullopt when it is gone, refuses or does not answer
// within `timeoutMs`.
std::optional<int64_t> SendCfgWndCmd(platform::WindowHandle target, int cmd, const Json::Value& param,
                                     uint64_t msgWnd, uint32_t timeoutMs);

}  // namespace foundation
