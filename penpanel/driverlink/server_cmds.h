#pragma once
// What the driver link sends beyond protocol/driver_link.h: command 8 after a
// change of the current device (Penhost has no handler for it and only logs
// it), and the commands to Penfetch.

namespace penpanel {

inline constexpr int kCmdDevChanged = 8;

inline constexpr int kCmdServerExit = 761313;
inline constexpr int kCmdServerShowAd = 761314;
inline constexpr int kCmdServerHideAd = 761315;
inline constexpr int kCmdServerLoopAds = 761316;
inline constexpr int kCmdServerEnableFeedback = 761318;
inline constexpr int kCmdServerDisableFeedback = 761319;
inline constexpr int kCmdServerDataPath = 761320;
inline constexpr int kCmdServerDownload = 761321;

}  // namespace penpanel
