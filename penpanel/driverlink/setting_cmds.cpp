#include "penpanel/driverlink/setting_cmds.h"

#include "penpanel/model/settings.h"
#include "penpanel/driverlink/driver_cmds.h"

namespace penpanel {

void SetRecvAdviseMsg(bool on) {
  SaveRecvAdviseMsg(on);
  EnsureServerRunning(true);
  EnableServerAdShow(on);
}

void SetEnableFeedback(bool on) {
  SaveEnableFeedback(on);
  EnsureServerRunning(true);
  EnableServerFeedback(on);
}

void SetEnableInject(bool on) {
  SaveEnableInject(on);
  SendDriverCmd(on ? kCmdDriverInjectOn : kCmdDriverInjectOff);
}

} // namespace penpanel
