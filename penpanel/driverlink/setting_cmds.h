#pragma once
// The Setting.json switches whose change another process hears: each setter
// stores and saves the value (penpanel/model/settings.h), then tells the peer
// through the device proxy, in that order, also when the value did not change.

namespace penpanel {

// Penfetch is started when its mailbox is missing, then gets 761314 (on) or
// 761315 (off).
void SetRecvAdviseMsg(bool on);
// Penfetch is started when its mailbox is missing, then gets 761318 (on) or
// 761319 (off).
void SetEnableFeedback(bool on);
// Penhost gets driver command 30 (on) or 31 (off) for the current device.
void SetEnableInject(bool on);

} // namespace penpanel
