#pragma once
// What the driver link sends beyond protocol/driver_link.h: command 8 after a
// change of the current device (Penhost has no handler for it and only logs
// it), and the commands to Penfetch (protocol/penfetch_cmds.h).

#include "protocol/penfetch_cmds.h"

namespace penpanel {

inline constexpr int kCmdDevChanged = 8;

using protocol::kCmdServerExit;
using protocol::kCmdServerShowAd;
using protocol::kCmdServerHideAd;
using protocol::kCmdServerLoopAds;
using protocol::kCmdServerEnableFeedback;
using protocol::kCmdServerDisableFeedback;
using protocol::kCmdServerDataPath;
using protocol::kCmdServerDownload;

}  // namespace penpanel
