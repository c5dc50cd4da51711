#pragma once
// The driver link: the JSON mail between the settings application (Penpanel)
// and the driver (Penhost). Both ends and their tests include this header.
//
// A command, Penpanel → Penhost, is {"cmd", "param", "SenderMailName"} (some
// commands carry "UUID" or "Msg" at the top level), mailed to Penhost's
// mailbox; a reply or notice, Penhost → Penpanel, is {"cmd", "param"} mailed
// to the command's "SenderMailName" (notices: to the last one seen). Replies
// 278, 280 and 281 travel as copied data to Penpanel's main window instead
// (foundation/identity.h: kCopyKindToCfgWnd). Mail framing: protocol/mailboxes.h.

namespace protocol {

// Commands, settings application → Penhost.
inline constexpr int kCmdShowPenData = 0;
inline constexpr int kCmdSetEKeyCfgFile = 1;
inline constexpr int kCmdGetDevList = 2;  // also Penpanel's periodic keep-alive: not traced
inline constexpr int kCmdGetTabletInfo = 3;
inline constexpr int kCmdSetDevEKeyCfg = 4;
inline constexpr int kCmdExitDriver = 5;  // ends the process at once
inline constexpr int kCmdStartPointCapture = 6;
inline constexpr int kCmdStopPointCapture = 7;
inline constexpr int kCmdGetPowerRate = 17;
inline constexpr int kCmdStopDriver = 21;  // usage records out, workers stopped, main window closed
inline constexpr int kCmdRestartElevated = 22;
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

// Replies and notices, Penhost → settings application, by mail.
inline constexpr int kNoticeDevScreenChanged = 256;  // {"DevName"}: the tablet's screen changed
inline constexpr int kReplyDevList = 257;            // {"devs": [{"UUID", "sDevType"}]}
inline constexpr int kReplyTabletInfo = 258;         // the tablet-information object
inline constexpr int kNoticeRunAsAdmin = 259;        // {"bAdmin"}
inline constexpr int kReplyPowerRate = 261;          // {"UUID", "PowerRate"}
inline constexpr int kNoticeMKeyShow = 263;          // {"UUID", "appPath", "mkeyNum", "show"}
inline constexpr int kNoticeShowEKeysValue = 264;    // {"UUID", "appPath"}
inline constexpr int kNoticeShowCfgWnd = 265;        // no param
inline constexpr int kNoticeHKeyIndex = 266;         // {"UUID", "appPath", "HKeyIndex"}
inline constexpr int kNoticeTouchKeysUp = 267;       // {"UUID"}
inline constexpr int kNoticeCapturedPoint = 268;     // {"ptX", "ptY"}, to the capture's requester
inline constexpr int kNoticeKeyGroupNum = 269;       // {"UUID", "appPath", "KeyGroupNum"}
inline constexpr int kNoticeVKeyBoardNum = 270;      // {"UUID", "appPath", "VKeyBoardNum"}
inline constexpr int kNoticeHKeyNum = 271;           // {"UUID", "appPath", "HKeyNum"}
inline constexpr int kNoticePreciseV = 272;          // {"UUID", "PreciseV"}
inline constexpr int kNoticePenId = 273;             // {"UUID", "PenID"}: the pen id in the reports changed
inline constexpr int kReplyIndex = 274;              // {"UUID", "Index"}
inline constexpr int kNoticeShowStateOff = 275;      // {"UUID", "appPath"}: key-group step, flag clear
inline constexpr int kNoticeShowStateOn = 276;       // {"UUID", "appPath"}: key-group step, flag set
inline constexpr int kReplyVimulti = 277;            // {"Vimulti"}

// Copied data, Penhost → Penpanel's main window.
inline constexpr int kCopyLivePenData = 278;  // {"MaxX", "MaxY", "MaxP", "X", "Y", "P", "AngleX", "AngleY", "PenID"}
inline constexpr int kCopyLivePenAppPath = 280;
inline constexpr int kCopyDevRemoved = 281;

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
inline constexpr const char* kKeyAppPath = "appPath";
inline constexpr const char* kKeyDevName = "DevName";
inline constexpr const char* kKeyScreenName = "ScreenName";
inline constexpr const char* kKeyMapLeft = "fScreenMapAreaLeft";
inline constexpr const char* kKeyMapRight = "fScreenMapAreaRight";
inline constexpr const char* kKeyMapTop = "fScreenMapAreaTop";
inline constexpr const char* kKeyMapBottom = "fScreenMapAreaBottom";

}  // namespace protocol
