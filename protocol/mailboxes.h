#pragma once
// The suite's mailboxes: configured names, the configuration keys that rename
// them, their sizes and the JSON mail value. The slot layout, kernel names and
// locks of a mailbox are the wire level in platform/ipc/mail_wire.h.

#include <cstdint>

namespace protocol {

// Default mailbox names, and the keys of cfg/AppCfg.json that replace them.
inline constexpr const char* kDefaultCfgAppMail = "NORVI_CfgAppMail";  // Penpanel
inline constexpr const char* kDefaultDriverMail = "NORVI_DriverMail";  // Penhost
inline constexpr const char* kDefaultServerMail = "NORVI_ServerMail";  // Penfetch
inline constexpr const char* kCfgKeyCfgAppMail = "Mail_CfgApp";
inline constexpr const char* kCfgKeyDriverMail = "Mail_Driver";
inline constexpr const char* kCfgKeyServerMail = "Mail_Server";

// Sizes of the mailbox sections, slot header included.
inline constexpr uint32_t kDriverMailSize = 10240;    // Penhost's own mailbox
inline constexpr uint32_t kCfgAppMailSize = 1048576;  // Penpanel's own mailbox
// What each program maps of a peer's mailbox when it sends: one mail holds at
// most this less the slot header (a view larger than the section fails).
inline constexpr uint32_t kDriverSendViewSize = 1048576;  // Penhost, to Penpanel
inline constexpr uint32_t kCfgAppSendViewSize = 10240;    // Penpanel, to Penhost
inline constexpr uint32_t kMailSlotHeader = 9;  // full flag, value, length

// Mail to Penpanel's mailbox from a second start and from the removal tool.
inline constexpr int kCmdCfgAppShowWnd = 760000;  // show or hide the main window
inline constexpr int kCmdCfgAppClose = 760001;    // close the application

// The value of a mail whose payload is UTF-8 JSON text.
inline constexpr int32_t kJsonMailValue = 666;

}  // namespace protocol
