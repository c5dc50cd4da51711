#pragma once
// The driver link's wire as Penpanel uses it: the command numbers Penpanel
// sends to Penhost, the reply numbers Penhost mails back, and the mailbox
// sizes of both ends.

#include <cstdint>

namespace penpanel::wire {

// Commands, Penpanel -> Penhost.
inline constexpr int kCmdDriverMsg = 0;
inline constexpr int kCmdHello = 1;
inline constexpr int kCmdKeepAlive = 2;
inline constexpr int kCmdGetTabletInfo = 3;
inline constexpr int kCmdReloadCfg = 4;
inline constexpr int kCmdDisplayChanged = 5;
inline constexpr int kCmdCalibrateBegin = 6;
inline constexpr int kCmdCalibrateEnd = 7;
inline constexpr int kCmdDevChanged = 8;
inline constexpr int kCmdGetPowerRate = 17;
inline constexpr int kCmdStop = 21;
inline constexpr int kCmdRestartElevated = 22;
inline constexpr int kCmdMultimediaOff = 24;
inline constexpr int kCmdMultimediaOn = 25;
inline constexpr int kCmdWindowsWheelOn = 26;
inline constexpr int kCmdWindowsWheelOff = 27;
inline constexpr int kCmdTouchMonitorOn = 28;
inline constexpr int kCmdTouchMonitorOff = 29;
inline constexpr int kCmdInjectOn = 30;
inline constexpr int kCmdInjectOff = 31;
inline constexpr int kCmdDoKeyFunc = 32;
inline constexpr int kCmdPreciseArea = 33;
inline constexpr int kCmdSetPenId = 34;
inline constexpr int kCmdGetKeyGroupIndex = 35;
inline constexpr int kCmdSetBrightness = 36;
inline constexpr int kCmdSetDormantTime = 37;
inline constexpr int kCmdSetRotateDegree = 38;
inline constexpr int kCmdDialIndexHidden = 39;
inline constexpr int kCmdSetCurAppPath = 40;
inline constexpr int kCmdShowKeyGroupName = 41;
inline constexpr int kCmdGetVimulti = 42;

// Replies and notices, Penhost -> Penpanel.
inline constexpr int kReplyMonitorChanged = 256;
inline constexpr int kReplyDevList = 257;
inline constexpr int kReplyTabletInfo = 258;
inline constexpr int kReplyRunAsAdmin = 259;
inline constexpr int kReplyPowerRate = 261;
inline constexpr int kNoticeDialKey = 263;
inline constexpr int kNoticeShowKeyValues = 264;
inline constexpr int kNoticeShowWindow = 265;
inline constexpr int kNoticeTouchKeyUp = 267;
inline constexpr int kNoticeCalibratePoint = 268;
inline constexpr int kNoticeSelectKeyGroup = 269;
inline constexpr int kNoticeShowVKeyBoard = 270;
inline constexpr int kNoticeHKeyDown = 271;
inline constexpr int kNoticePreciseMode = 272;
inline constexpr int kNoticePenChanged = 273;
inline constexpr int kReplyKeyGroupIndex = 274;
inline constexpr int kNoticeKeyGroupDown = 275;
inline constexpr int kNoticeKeyGroupUp = 276;
inline constexpr int kReplyVimulti = 277;

// Mailbox sizes: Penhost's own mailbox, Penpanel's own.
inline constexpr uint32_t kDriverMailSize = 10240;
inline constexpr uint32_t kCfgAppMailSize = 1048576;

// Penfetch's commands.
inline constexpr int kCmdServerExit = 761313;
inline constexpr int kCmdServerShowAd = 761314;
inline constexpr int kCmdServerHideAd = 761315;
inline constexpr int kCmdServerLoopAds = 761316;
inline constexpr int kCmdServerEnableFeedback = 761318;
inline constexpr int kCmdServerDisableFeedback = 761319;
inline constexpr int kCmdServerDataPath = 761320;
inline constexpr int kCmdServerDownload = 761321;

}  // namespace penpanel::wire
