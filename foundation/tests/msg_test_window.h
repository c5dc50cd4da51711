#pragma once
// Shared by the posted-command tests: the window that takes message 3005, and
// a pump for what the calling thread has queued.

#include "foundation/cmd_msg.h"
#include "foundation/msg_pump_wnd.h"
#include "platform/window/message_loop.h"

namespace foundation::testing {

class TargetWnd : public ZMsgPumpWnd {
 public:
  int64_t HandleMessage(uint32_t msg, uint64_t wParam, int64_t lParam) override {
    if (msg == kPostedCmdMsg) return HandlePostedCmdMsg(wParam);
    return ZMsgPumpWnd::HandleMessage(msg, wParam, lParam);
  }
};

inline void PumpPending() {
  platform::Msg msg;
  while (platform::PeekMessage(msg, true)) platform::DispatchMessage(msg);
}

}  // namespace foundation::testing
