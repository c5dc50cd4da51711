#pragma once
// The commands pages send to Penhost in the device proxy's frames (always for
// the current device unless a UUID is given), and the commands to Penfetch
// with its start when its mailbox is missing. Sending needs no proxy (a page
// closed at exit still sends after the proxy ended); the mail intake and the
// device queries use the installed one, and without one (the pages outlive
// it) know no device and drop what comes.

#include "penpanel/base/installed_service.h"
#include "protocol/driver_link.h"

#include <json/value.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

namespace penpanel {

struct DeviceInfo;

inline constexpr const char* kPenfetchProgram = "penfetch";
// The injection switch of Setting.json goes to Penhost as these commands.
inline constexpr int kCmdDriverInjectOn = protocol::kCmdInjectOn;
inline constexpr int kCmdDriverInjectOff = protocol::kCmdInjectOff;

// The mailbox names and Penfetch's path; the configuration sets them at start-up.
struct DriverLinkNames {
  std::string driverMail = "NORVI_DriverMail";
  std::string serverMail = "NORVI_ServerMail";
  std::string cfgAppMail = "NORVI_CfgAppMail";
  std::filesystem::path penfetchPath;  // empty: "penfetch" in the program folder
};

// What every frame to Penhost carries besides its command, kept fresh by the
// GUI thread so the proxy's frames on its work thread read no GUI-thread state.
struct DriverFrameContext {
  std::mutex lock;  // guards the members below
  QString driverMail;
  Json::Value brand;
  Json::Value customerCode;
  int64_t uiWnd = 0;
  QString ekeyPath;
  QString appPath;
  bool enableInject = false;
  QString lang;
  int driverPid = -1;
};

// Where the driver commands go (the names) and what their frames carry; it
// outlives the device proxy, as pages send after the proxy ended. Any thread.
class ZDriverLinkContext {
 public:
  void SetNames(const DriverLinkNames& names) {
    std::lock_guard lock(m_NamesLock);
    m_Names = names;
  }
  DriverLinkNames Names() const {
    std::lock_guard lock(m_NamesLock);
    return m_Names;
  }
  DriverFrameContext& Frame() { return m_Frame; }

 private:
  mutable std::mutex m_NamesLock;  // guards m_Names
  DriverLinkNames m_Names;
  DriverFrameContext m_Frame;
};

void InstallDriverLinkContext(ZDriverLinkContext* context);
// The installed one; aborts while none is.
ZDriverLinkContext& TheDriverLinkContext();
using InstalledDriverLinkContext = ScopedService<ZDriverLinkContext, &InstallDriverLinkContext>;

void SetDriverLinkNames(const DriverLinkNames& names);
DriverLinkNames GetDriverLinkNames();
// Takes the mailbox names of the installed application configuration
// (penpanel/base/app_cfg_access.h); the start-up calls it after LoadAppCfg.
void UseAppCfgMailNames();

void SendDriverCmd(int cmd);
void SendDriverCmdParam(int cmd, const Json::Value& param);
void SendDriverCmdToDevice(const QString& uuid, int cmd, const Json::Value& param);
void SendDriverCmdParamEx(int cmd, const Json::Value& param, const QString& uuid);
void SendDriverMsg(const QString& name, const Json::Value& param);
void HandleDriverMail(const Json::Value& mail);
void GetDeviceList(QStringList& out);
bool GetDeviceInfo(const QString& uuid, DeviceInfo& out);
void SetCurrentDeviceByRecord(const DeviceInfo& info);

void SendCalibrateBegin();
void SendCalibrateEnd();
void ResetCalibration();
void ExitDriver();
void SetDeviceBrightness(int level);
void SetDeviceDormantTime(int time);
void SetDeviceRotateDegree(const QString& uuid, int degree);
void SetCurDeviceRotateDegree(int degree);
inline constexpr int kOptionMultimedia = 1;
inline constexpr int kOptionWindowsWheel = 2;
inline constexpr int kOptionTouchMonitor = 3;
void EnableDeviceOption(int option, bool on);
void QueryPowerInfo();
void SendVimulti();
void QueryKeyGroupIndex();

// Penfetch link. `start`: start Penfetch when its mailbox is missing (true when
// it runs or was started); otherwise tell it to quit.
bool EnsureServerRunning(bool start);
void EnableServerAdShow(bool on);
void EnableServerFeedback(bool on);
void QueryServerLoopAds();
void RequestServerDownload(const QString& url);
bool StartServerProcess(const QString& argument);

}  // namespace penpanel
