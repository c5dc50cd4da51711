#include "penpanel/driverlink/driver_cmds.h"

#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/app_log.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/driverlink/server_cmds.h"
#include "protocol/driver_link.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/driverlink/local_mail_client.h"
#include "penpanel/driverlink/screen_map.h"
#include "penpanel/driverlink/user_worker.h"
#include "penpanel/driverlink/virtual_device.h"
#include "platform/core/environment.h"
#include "platform/system/process.h"

#include <mutex>

namespace penpanel {
namespace {

ServiceSlot<ZDriverLinkContext> g_LinkContext("the driver link's names and frame context (ZDriverLinkContext)");

QString ServerMail() { return QString::fromStdString(GetDriverLinkNames().serverMail); }

void SendServerCmd(int cmd) {
  Json::Value mail(Json::objectValue);
  mail["cmd"] = cmd;
  TheLocalMail().SendJson(ServerMail(), mail);
}

}  // namespace

void InstallDriverLinkContext(ZDriverLinkContext* context) { g_LinkContext.Install(context); }

ZDriverLinkContext& TheDriverLinkContext() { return g_LinkContext.Get(); }

void SetDriverLinkNames(const DriverLinkNames& names) { TheDriverLinkContext().SetNames(names); }

DriverLinkNames GetDriverLinkNames() { return TheDriverLinkContext().Names(); }

void UseAppCfgMailNames() {
  DriverLinkNames names = GetDriverLinkNames();
  names.driverMail = GetDriverMailName().toStdString();
  names.serverMail = GetServerMailName().toStdString();
  names.cfgAppMail = GetCfgAppMailName().toStdString();
  SetDriverLinkNames(names);
}

void SendDriverCmd(int cmd) {
  PostDriverCmd(cmd, GetCurrentUuid());
}

void SendDriverCmdParam(int cmd, const Json::Value& param) {
  PostDriverCmdParam(cmd, param, GetCurrentUuid());
}

void SendDriverCmdToDevice(const QString& uuid, int cmd, const Json::Value& param) {
  PostDriverCmdParam(cmd, param, uuid);
}

void SendDriverCmdParamEx(int cmd, const Json::Value& param, const QString& uuid) {
  PostDriverCmdParam(cmd, param, uuid);
}

void SendDriverMsg(const QString& name, const Json::Value& param) {
  PostDriverMsg(name, param, GetCurrentUuid());
}

// The pages outlive the proxy (the exit ends it before the main window goes):
// without one no device is known, and mail or a device change has nowhere to go.
void HandleDriverMail(const Json::Value& mail) {
  if (ZVirtualDevice* link = ExistingDriverLink()) link->OnDriverMail(mail);
}

void GetDeviceList(QStringList& out) {
  out.clear();
  if (ZVirtualDevice* link = ExistingDriverLink()) link->GetDevList(out);
}

bool GetDeviceInfo(const QString& uuid, DeviceInfo& out) {
  ZVirtualDevice* link = ExistingDriverLink();
  return link && link->GetDevInfo(uuid, out);
}

void SetCurrentDeviceByRecord(const DeviceInfo& info) {
  if (ZVirtualDevice* link = ExistingDriverLink()) link->SetCurrentDevice(info);
}

void SendCalibrateBegin() {
  PostCalibrateBegin(GetCurrentUuid());
}

void SendCalibrateEnd() {
  PostCalibrateEnd(GetCurrentUuid());
}

void ResetCalibration() {
  if (RemoveCalibrationOf(GetCurrentModelCode())) PostUIConfigChanged(false);
  SendCalibrateEnd();
}

void ExitDriver() {
  PostDriverExit();
}

void SetDeviceBrightness(int level) {
  Json::Value p(Json::objectValue);
  p["Brightness"] = level;
  p["UUID"] = GetCurrentUuid().toStdString();
  SendDriverCmdParam(protocol::kCmdSetBrightness, p);
}

void SetDeviceDormantTime(int time) {
  Json::Value p(Json::objectValue);
  p["DormantTime"] = time;
  p["UUID"] = GetCurrentUuid().toStdString();
  SendDriverCmdParam(protocol::kCmdSetDormantTime, p);
}

void SetDeviceRotateDegree(const QString& uuid, int degree) {
  Json::Value p(Json::objectValue);
  p["RotateDegree"] = degree;
  p["UUID"] = uuid.toStdString();
  SendDriverCmdParam(protocol::kCmdSetRotateDegree, p);
}

void SetCurDeviceRotateDegree(int degree) { SetDeviceRotateDegree(GetCurrentUuid(), degree); }

void EnableDeviceOption(int option, bool on) {
  const char* name = nullptr;
  int cmd = 0;
  switch (option) {
    case kOptionMultimedia:
      name = "Multimedia";
      cmd = on ? protocol::kCmdMultimediaOn : protocol::kCmdMultimediaOff;
      break;
    case kOptionWindowsWheel:
      name = "WindowsWheel";
      cmd = on ? protocol::kCmdWindowsWheelOn : protocol::kCmdWindowsWheelOff;
      break;
    case kOptionTouchMonitor:
      name = "TouchMonitor";
      cmd = on ? protocol::kCmdTouchMonitorOn : protocol::kCmdTouchMonitorOff;
      break;
    default:
      return;
  }
  SendDriverCmd(cmd);
  TheLogFile().WriteLog(QStringLiteral("EnableOption(%1,%2)").arg(QLatin1String(name)).arg(on ? 1 : 0));
}

void QueryPowerInfo() {
  if (CurrentDevice().caps & kCapBattery) SendDriverCmd(protocol::kCmdGetPowerRate);
}

void SendVimulti() { SendDriverCmd(protocol::kCmdGetVimulti); }

void QueryKeyGroupIndex() {
  sTabletCfg cfg;
  if (GetDevCfg(GetCurrentModelCode(), cfg) && cfg.EnableKeyGroup) SendDriverCmd(protocol::kCmdGetIndex);
}

bool EnsureServerRunning(bool start) {
  if (!start) {
    SendServerCmd(kCmdServerExit);
    return true;
  }
  if (ZLocalMail::Exists(ServerMail())) return true;
  return StartServerProcess(QString());
}

void EnableServerAdShow(bool on) { SendServerCmd(on ? kCmdServerShowAd : kCmdServerHideAd); }

void EnableServerFeedback(bool on) {
  TheLogFile().WriteLog(on ? QStringLiteral("IPenfetch::EnableFeedback(TRUE)  CMD_SERVER_EnableFeedback")
                           : QStringLiteral("IPenfetch::EnableFeedback(FALSE)  CMD_SERVER_DisableFeedback"));
  SendServerCmd(on ? kCmdServerEnableFeedback : kCmdServerDisableFeedback);
}

void QueryServerLoopAds() { SendServerCmd(kCmdServerLoopAds); }

void RequestServerDownload(const QString& url) {
  const bool running = ZLocalMail::Exists(ServerMail());
  if (!running) EnsureServerRunning(true);
  Json::Value mail(Json::objectValue);
  mail["cmd"] = kCmdServerDownload;
  mail["Url"] = url.toStdString();
  // A Penfetch just started has no mailbox yet: the worker holds the mail until it appears.
  if (running)
    TheLocalMail().SendJson(ServerMail(), mail);
  else
    TheUser().PostMailWhenReady(ServerMail(), mail);
}

bool StartServerProcess(const QString& argument) {
  const DriverLinkNames names = GetDriverLinkNames();
  const std::filesystem::path exe =
      names.penfetchPath.empty() ? platform::ExecutableDir() / kPenfetchProgram : names.penfetchPath;
  std::vector<std::string> args;
  if (!argument.isEmpty()) args.push_back(argument.toStdString());
  const platform::Result<int> started = platform::SpawnDetached(exe, args);
  if (!started) TheLogFile().WriteLog(QStringLiteral("Open Penfetch fail:%1").arg(started.error().code));
  return started.ok();
}

}  // namespace penpanel
