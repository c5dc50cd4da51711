#pragma once
// The commands Penpanel's foundation sends to Penhost and Penfetch by local
// mail, and the start of Penfetch when its mailbox is missing. The mailbox
// names come from the application configuration at start-up.

#include <json/value.h>

#include <QString>

#include <filesystem>
#include <string>

namespace penpanel {

inline constexpr int kCmdServerExit = 761313;
inline constexpr int kCmdServerShowAd = 761314;
inline constexpr int kCmdServerHideAd = 761315;
inline constexpr int kCmdServerEnableFeedback = 761318;
inline constexpr int kCmdServerDisableFeedback = 761319;
inline constexpr int kCmdDriverInjectOn = 30;
inline constexpr int kCmdDriverInjectOff = 31;
// Penpanel writes Penhost's mailbox through a view of Penhost's size, and
// Penfetch's through a 1 MiB view.
inline constexpr uint32_t kDriverMailViewSize = 10240;
inline constexpr uint32_t kServerMailViewSize = 1048576;
inline constexpr const char* kPenfetchProgram = "penfetch";

struct DriverLinkNames {
  std::string driverMail = "NORVI_DriverMail";
  std::string serverMail = "NORVI_ServerMail";
  std::string cfgAppMail = "NORVI_CfgAppMail";
  std::filesystem::path penfetchPath;  // empty: "penfetch" in the program folder
};

void SetDriverLinkNames(const DriverLinkNames& names);
DriverLinkNames GetDriverLinkNames();
// The device key of the device the pages show; "UUID" of driver commands.
void SetCurrentDeviceUuid(const QString& uuid);

// Writes one JSON mail (value 666) into the mailbox configured as `mailName`.
// False when the mailbox is missing, full or the text too large.
bool SendJsonMail(const std::string& mailName, uint32_t viewSize, const Json::Value& mail);

void SendDriverCmd(int cmd);
bool EnsureServerRunning(bool start);
void EnableServerAdShow(bool on);
void EnableServerFeedback(bool on);

}  // namespace penpanel
