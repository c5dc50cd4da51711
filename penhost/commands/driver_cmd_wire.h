#pragma once
// The settings application's command set as Penhost reads it: command and
// reply numbers and the member names of requests and replies. A request is
// {"cmd", "param", "SenderMailName"} (some commands carry "UUID" or "Msg" at
// the top level); a reply {"cmd", "param"} mailed to "SenderMailName".

namespace penhost::commands {

// Commands, settings application → Penhost.
inline constexpr int kCmdShowPenData = 0;
inline constexpr int kCmdSetEKeyCfgFile = 1;
inline constexpr int kCmdGetDevList = 2;
inline constexpr int kCmdGetTabletInfo = 3;
inline constexpr int kCmdSetDevEKeyCfg = 4;
inline constexpr int kCmdStartPointCapture = 6;
inline constexpr int kCmdStopPointCapture = 7;
inline constexpr int kCmdGetPowerRate = 17;
inline constexpr int kCmdMultimediaOff = 24;
inline constexpr int kCmdMultimediaOn = 25;
inline constexpr int kCmdWindowsWheelOn = 26;
inline constexpr int kCmdWindowsWheelOff = 27;
inline constexpr int kCmdTouchMonitorOn = 28;
inline constexpr int kCmdTouchMonitorOff = 29;
inline constexpr int kCmdInjectOn = 30;
inline constexpr int kCmdInjectOff = 31;
inline constexpr int kCmdDoEKeyCfg = 32;
inline constexpr int kCmdSetAppScreenMap = 33;
inline constexpr int kCmdSetPenID = 34;
inline constexpr int kCmdGetIndex = 35;
inline constexpr int kCmdSetBrightness = 36;
inline constexpr int kCmdSetDormantTime = 37;
inline constexpr int kCmdSetRotateDegree = 38;
inline constexpr int kCmdStopDialGroupSwitch = 39;
inline constexpr int kCmdSetCurAppPath = 40;
inline constexpr int kCmdShowKeyGroupName = 41;
inline constexpr int kCmdGetVimulti = 42;

// Replies, Penhost → settings application.
inline constexpr int kReplyDevList = 257;
inline constexpr int kReplyTabletInfo = 258;
inline constexpr int kReplyPowerRate = 261;
inline constexpr int kReplyIndex = 274;
inline constexpr int kReplyVimulti = 277;

// Command 17's level when the tablet has no open connection.
inline constexpr int kPowerRateNoConnection = 100;

// Command 0's texts.
inline constexpr const char* kMsgShowPenData = "Msg_ShowPrimaryPenData";
inline constexpr const char* kMsgClosePenData = "Msg_ClosePrimaryPenData";

// Member names.
inline constexpr const char* kKeyCmd = "cmd";
inline constexpr const char* kKeyParam = "param";
inline constexpr const char* kKeySender = "SenderMailName";
inline constexpr const char* kKeyUUID = "UUID";
inline constexpr const char* kKeyMsg = "Msg";
inline constexpr const char* kKeyBrand = "Brand";
inline constexpr const char* kKeyUIWnd = "UIWnd";
inline constexpr const char* kKeyEKeyCfgFilePath = "EKeyCfgFilePath";
inline constexpr const char* kKeyDevs = "devs";
inline constexpr const char* kKeyDevType = "sDevType";
inline constexpr const char* kKeyPowerRate = "PowerRate";
inline constexpr const char* kKeyIndex = "Index";
inline constexpr const char* kKeyVimulti = "Vimulti";
inline constexpr const char* kKeyBrightness = "Brightness";
inline constexpr const char* kKeyDormantTime = "DormantTime";
inline constexpr const char* kKeyRotateDegree = "RotateDegree";
inline constexpr const char* kKeyPenID = "PenID";
inline constexpr const char* kKeyCurAppPath = "CurAppPath";
inline constexpr const char* kKeyScreenName = "ScreenName";
inline constexpr const char* kKeyMapLeft = "fScreenMapAreaLeft";
inline constexpr const char* kKeyMapRight = "fScreenMapAreaRight";
inline constexpr const char* kKeyMapTop = "fScreenMapAreaTop";
inline constexpr const char* kKeyMapBottom = "fScreenMapAreaBottom";

}  // namespace penhost::commands
