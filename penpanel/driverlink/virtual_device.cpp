#include "penpanel/driverlink/virtual_device.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/json_cmd_arg.h"
#include "penpanel/base/language.h"
#include "penpanel/base/app_log.h"
#include "penpanel/model/settings.h"
#include "penpanel/model/current_device.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/server_cmds.h"
#include "protocol/driver_link.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/driverlink/local_mail_client.h"
#include "platform/system/process.h"
#include "platform/system/process_list.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

namespace penpanel {
namespace {

namespace fj = foundation::json;

DriverFrameContext& Context() { return TheDriverLinkContext().Frame(); }

ServiceSlot<ZVirtualDevice> g_Link("the device proxy (ZVirtualDevice)");

bool OnGuiThread() {
  return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void RefreshContext() {
  DriverFrameContext& c = Context();
  const QString path = GetEKeySettingPath().isEmpty() ? EKeySettingDataPath() : GetEKeySettingPath();
  std::lock_guard lock(c.lock);
  c.brand = GetBrandName().toStdString();
  c.customerCode = GetCustomerCode();
  c.ekeyPath = path;
  c.appPath = GetAppFilePath();
  c.enableInject = IsEnableInject();
  c.lang = GetLanguage();
}

QString SenderMail() {
  const QString own = TheLocalMail().GetMailName();
  return own.isEmpty() ? QString::fromStdString(GetDriverLinkNames().cfgAppMail) : own;
}

void Send(const Json::Value& frame) { TheLocalMail().SendJson(DriverMailName(), frame); }

void Post(const char* name, const Json::Value& payload = Json::Value(), int64_t a1 = 0, int64_t a2 = 0) {
  CmdMsgParam p;
  p.nArg1 = a1;
  p.nArg2 = a2;
  p.jsParam = payload;
  PostCmdMsg(QLatin1String(name), p);
}

QString ConfiguredDriverMail() { return QString::fromStdString(GetDriverLinkNames().driverMail); }

std::filesystem::path PenhostPath() { return (GetAppDirPath() + QChar('/') + QLatin1String(kPenhostProgram)).toStdString(); }

bool IsOurPenhost(uint32_t pid) {
  std::error_code ec;
  const std::string image = platform::GetProcessImagePath(pid);
  return !image.empty() && std::filesystem::equivalent(image, PenhostPath(), ec);
}

}  // namespace

ZVirtualDevice::ZVirtualDevice() {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  m_Thread.SetPackHandle(this);
  m_Timer.setInterval(kDriverTickMs);
  connect(&m_Timer, &QTimer::timeout, this, &ZVirtualDevice::OnTimeOut);
  QString name;
  m_Lock.Open(name, false);
  TheModel().AttachLink(this);
}

ZVirtualDevice::~ZVirtualDevice() {
  Stop();
  if (TheModel().Link() == this) TheModel().AttachLink(nullptr);
  ICmdMsgHandler::Unregister(this);
}

void ZVirtualDevice::SendCurrentPenId(int penId) {
  Json::Value p(Json::objectValue);
  p["PenID"] = penId;
  SendDriverCmdParam(protocol::kCmdSetPenID, p);
}

void ZVirtualDevice::SendCurrentAppPath(const QString& path) {
  Json::Value p(Json::objectValue);
  p["CurAppPath"] = path.toStdString();
  SendDriverCmdParam(protocol::kCmdSetCurAppPath, p);
}

void ZVirtualDevice::Start() {
  m_Stopped = false;
  RefreshContext();
  m_Thread.Start();
  m_Thread.PostCmd(ZCmdPack(kDriverTickCmd, 0));
  m_Timer.start(kDriverTickMs);
}

void ZVirtualDevice::Stop() {
  if (m_Stopped.exchange(true)) return;
  PostDriverCmd(protocol::kCmdStopDriver, QString());
  m_Timer.stop();
  m_Thread.Stop();
  // Command 21 makes Penhost send its usage records: it must leave before we do.
  TheLocalMail().FlushSends(1000);
}

void ZVirtualDevice::OnTimeOut() { m_Thread.PostCmd(ZCmdPack(kDriverTickCmd, 0)); }

void ZVirtualDevice::HandlePack(ZCmdPack& pack) {
  if (pack.nCmd == kDriverTickCmd) Tick();
}

// The watchdog counts only ticks on which a keep-alive had gone to a live
// mailbox, so a Penhost that is still starting is never killed for it.
void ZVirtualDevice::Tick() {
  bool exists = FindDriverMail();
  if (exists && m_HelloSent && --m_WatchdogCount <= 0) {
    TheLogFile().WriteLog(QStringLiteral("Penhost did not answer for %1 ticks: restarting it").arg(kWatchdogTicks));
    KillDriver();
    m_WatchdogCount = kWatchdogTicks;
    ++m_Restarts;
    exists = FindDriverMail();
  }
  if (!exists) {
    m_HelloSent = false;
    m_HelloTaken = false;
    m_WatchdogCount = kWatchdogTicks;
    if (m_Restarts >= kMaxWatchdogRestarts) {
      if (!m_GaveUp) {
        m_GaveUp = true;
        TheLogFile().WriteLog(QStringLiteral("Penhost restarted %1 times without answering: not started again")
                                  .arg(kMaxWatchdogRestarts));
        Post(msg::DriverNotResponding);
      }
      return;
    }
    OpenDriver();
    return;
  }
  // Penhost reads no tablet before the hello: it counts as sent only once its
  // mailbox took it, else the next tick sends it again.
  if (!m_HelloTaken) m_HelloTaken = SendDriverCmdNow(protocol::kCmdSetEKeyCfgFile, QString());
  if (!m_HelloSent) Post(msg::DriverHasOpen);
  m_HelloSent = true;
  PostDriverCmd(protocol::kCmdGetDevList, QString());
}

void ZVirtualDevice::OpenDriver() {
  if (!StartDriverProcess(DriverStartArgument()))
    TheLogFile().WriteLog(QStringLiteral("Open Penhost fail:%1").arg(errno));
}

void ZVirtualDevice::OnCmdMsg(QString name, const CmdMsgParam& param) {
  if (name == QLatin1String(msg::UIConfigChanged) || name == QLatin1String(msg::AddOneNewApp)) {
    PostDriverCmd(protocol::kCmdSetDevEKeyCfg, CurrentUuid());
  } else if (name == QLatin1String(msg::DisplaySettingsChanged)) {
    PostDriverCmd(protocol::kCmdExitDriver, CurrentUuid());
  } else if (name == QLatin1String(msg::SwitchDev)) {
    {
      ZLockGuard guard(&m_Lock);
      DeviceInfo info;
      if (m_Devs.FindDev(QString::fromStdString(fj::GetString(param.jsParam, "UUID")), info)) SetCurrentDevice(info);
    }
    Post(msg::SwitchToDevDetailPage);
  }
}

QString ZVirtualDevice::CurrentUuid() const {
  ZLockGuard guard(const_cast<ZLockObj*>(&m_Lock));
  return m_strCurDevUUID;
}

void ZVirtualDevice::OnDriverMail(const Json::Value& mail) {
  if (!mail.isObject() || !mail.isMember("cmd")) return;
  m_WatchdogCount = kWatchdogTicks;
  m_Restarts = 0;
  const int cmd = fj::GetInt(mail, "cmd", -1);
  const Json::Value param = fj::Member(mail, "param");
  const auto uuidOf = [&] { return QString::fromStdString(fj::GetString(param, "UUID")).trimmed(); };
  switch (cmd) {
    case protocol::kNoticeDevScreenChanged: {
      Json::Value p(Json::objectValue);
      p["DevRDCode"] = fj::Member(param, "DevName");
      Post(msg::CORE_MONITOR_CHANGED, p);
      break;
    }
    case protocol::kReplyDevList: OnDevList(param); break;
    case protocol::kReplyTabletInfo: OnTabletInfo(param); break;
    case protocol::kNoticeRunAsAdmin:
      if (fj::GetBool(param, "bAdmin")) Post(msg::RunAsAdmin);
      break;
    case protocol::kReplyPowerRate:
      if (!uuidOf().isEmpty() && uuidOf() == CurrentUuid()) Post(msg::PowerInfo, param);
      break;
    case protocol::kNoticeMKeyShow:
      LoadEKeySetting();
      Post(msg::MuxKeyDown, param);
      break;
    case protocol::kNoticeShowEKeysValue: {
      DeviceInfo info;
      if (GetDevInfo(uuidOf(), info)) {
        Json::Value p(Json::objectValue);
        p["DevRDCode"] = info.modelCode.toStdString();
        p["AppPath"] = QString::fromStdString(fj::GetString(param, "appPath")).trimmed().toStdString();
        Post(msg::ShowEKeysValue, p);
      }
      break;
    }
    case protocol::kNoticeShowCfgWnd: Post(msg::ShowCfgWnd); break;
    case protocol::kNoticeTouchKeysUp: {
      DeviceInfo info;
      if (GetDevInfo(uuidOf(), info)) {
        Json::Value p(Json::objectValue);
        p["DevRDCode"] = info.modelCode.toStdString();
        Post(msg::TouchHKeyUP, p);
      }
      break;
    }
    case protocol::kNoticeCapturedPoint:
      Post(msg::CalibrateData, Json::Value(0), fj::GetInt64(param, "ptX"), fj::GetInt64(param, "ptY"));
      break;
    case protocol::kNoticeKeyGroupNum: Post(msg::SelectKeyGroup, param); break;
    case protocol::kNoticeVKeyBoardNum: Post(msg::ShowVKeyBoard, param); break;
    case protocol::kNoticeHKeyNum: Post(msg::HKeyDown, param); break;
    case protocol::kNoticePreciseV: Post(msg::PreciseMode, param); break;
    case protocol::kNoticePenId: Post(msg::PenChanged, param); break;
    case protocol::kReplyIndex: Post(msg::CurKeyGroupIndex, param); break;
    case protocol::kNoticeShowStateOff: Post(msg::KeyGroupDown, param); break;
    case protocol::kNoticeShowStateOn: Post(msg::KeyGroupUp, param); break;
    case protocol::kReplyVimulti: Post(msg::DriverStatus, param); break;
    default: break;
  }
}

void ZVirtualDevice::ChooseFallbackDevice() {
  const QStringList rest = m_Devs.Keys();
  DeviceInfo next;
  if (!rest.isEmpty() && m_Devs.FindDev(rest.front(), next) && EnsureDeviceKeyCfg(next.modelCode))
    SetCurrentDevice(next);
  else
    SetCurrentDevice(DeviceInfo());
}

void ZVirtualDevice::OnDevList(const Json::Value& param) {
  if (m_bIgnoreNextDevList.exchange(false)) return;
  ZLockGuard guard(&m_Lock);
  std::map<QString, QString> listed;
  const Json::Value& devs = fj::Member(param, "devs");
  if (devs.isArray()) {
    for (const Json::Value& d : devs) {
      const QString uuid = QString::fromStdString(fj::GetString(d, "UUID")).trimmed();
      if (uuid.isEmpty()) continue;
      if (!listed.count(uuid) && listed.size() == static_cast<size_t>(kMaxListedDevices)) {
        m_Refusals.Write(TheLogFile(), QStringLiteral("device list"),
                         QStringLiteral("device list of %1 entries: only the first %2 devices taken")
                             .arg(devs.size())
                             .arg(kMaxListedDevices));
        break;
      }
      listed[uuid] = QString::fromStdString(fj::GetString(d, "sDevType"));
    }
  }
  m_Listed.clear();
  for (const auto& [uuid, model] : listed) m_Listed.insert(uuid);
  QStringList gone;
  for (const QString& uuid : m_Devs.Keys()) {
    if (!listed.count(uuid)) gone << uuid;
  }
  if (!gone.isEmpty()) {
    bool currentGone = false;
    for (const QString& uuid : gone) {
      DeviceInfo info;
      m_Devs.FindDev(uuid, info);
      Json::Value p(Json::objectValue);
      p["RDCode"] = info.modelCode.toStdString();
      p["UUID"] = info.uuid.toStdString();
      Post(msg::DevRemoved, p);
      m_Devs.RemoveDev(uuid);
      if (uuid == m_strCurDevUUID) currentGone = true;
    }
    if (currentGone) ChooseFallbackDevice();
    Post(msg::UpDateDevList);
  }
  for (const auto& [uuid, model] : listed) {
    DeviceInfo known;
    if (!m_Devs.FindDev(uuid, known) && EnsureDeviceKeyCfg(model)) PostDriverCmd(protocol::kCmdGetTabletInfo, uuid);
  }
  if (m_Devs.Empty()) SetCurrentDevice(DeviceInfo());
}

void ZVirtualDevice::OnTabletInfo(const Json::Value& info) {
  const QString uuid = QString::fromStdString(fj::GetString(info, "UUID")).trimmed();
  {
    ZLockGuard guard(&m_Lock);
    if (!m_Listed.count(uuid)) {
      m_Refusals.Write(TheLogFile(), QStringLiteral("tablet information"),
                       QStringLiteral("tablet information for a device Penhost did not list refused: ") + uuid);
      return;
    }
  }
  OnNewDevice(info);
}

void ZVirtualDevice::OnNewDevice(const Json::Value& info) {
  ZLockGuard guard(&m_Lock);
  DeviceInfo dev;
  dev.FromJson(info);
  if (!m_Devs.AddDev(dev)) return;
  Post(msg::UpDateDevList);
  Json::Value p(Json::objectValue);
  p["UUID"] = dev.uuid.trimmed().toStdString();
  Post(msg::CheckDevCfg, p);
  Post(msg::NewDevConnected, Json::Value(dev.uuid.trimmed().toStdString()));
}

void ZVirtualDevice::RemoveDev(const Json::Value& param) {
  ZLockGuard guard(&m_Lock);
  const QString uuid = QString::fromStdString(fj::GetString(param, "UUID")).trimmed();
  DeviceInfo info;
  m_Devs.FindDev(uuid, info);
  m_Devs.RemoveDev(uuid);
  Post(msg::UpDateDevList);
  Json::Value p(Json::objectValue);
  p["RDCode"] = info.modelCode.toStdString();
  p["UUID"] = info.uuid.toStdString();
  Post(msg::DevRemoved, p);
  if (!uuid.isEmpty() && uuid == m_strCurDevUUID) ChooseFallbackDevice();
  if (m_Devs.Empty()) SetCurrentDevice(DeviceInfo());
}

void ZVirtualDevice::SetCurrentDevice(const DeviceInfo& info) {
  ZLockGuard guard(&m_Lock);
  const QString uuid = info.uuid.trimmed();
  if (uuid == m_strCurDevUUID) return;
  m_strCurDevUUID = uuid;
  if (uuid.isEmpty()) {
    ClearCurrentDeviceInfo();
    Post(msg::DevDisConnected);
    return;
  }
  SetCurrentDeviceInfo(info);
  Post(msg::DevConnected, Json::Value(uuid.toStdString()));
  PostDriverCmd(protocol::kCmdSetDevEKeyCfg, uuid);
  PostDriverCmd(kCmdDevChanged, uuid);
}

bool ZVirtualDevice::GetDevInfo(const QString& uuid, DeviceInfo& out) {
  ZLockGuard guard(&m_Lock);
  return !uuid.trimmed().isEmpty() && m_Devs.FindDev(uuid, out);
}

void ZVirtualDevice::GetDevList(QStringList& out) {
  ZLockGuard guard(&m_Lock);
  out = m_Devs.Keys();
}

void InstallDriverLink(ZVirtualDevice* link) { g_Link.Install(link); }

ZVirtualDevice& GetDriverLink() { return g_Link.Get(); }

ZVirtualDevice* ExistingDriverLink() { return g_Link.Find(); }

void StartDriverLink() { GetDriverLink().Start(); }

void StopDriverLink() {
  if (ZVirtualDevice* link = g_Link.Find()) link->Stop();
}

void SetMainWindowHandle(int64_t handle) {
  std::lock_guard lock(Context().lock);
  Context().uiWnd = handle;
}

int64_t MainWindowHandle() {
  std::lock_guard lock(Context().lock);
  return Context().uiWnd;
}

int StartedDriverPid() {
  std::lock_guard lock(Context().lock);
  return Context().driverPid;
}

namespace {

Json::Value DriverCmdFrame(int cmd, const QString& uuid) {
  if (OnGuiThread()) RefreshContext();
  Json::Value frame(Json::objectValue);
  frame["cmd"] = cmd;
  frame["SenderMailName"] = SenderMail().toStdString();
  Json::Value& param = frame["param"];
  param["UUID"] = uuid.toStdString();
  {
    DriverFrameContext& c = Context();
    std::lock_guard lock(c.lock);
    param["Brand"] = c.brand;
    param["CustomerCode"] = c.customerCode;
    param["UIWnd"] = Json::Int64(c.uiWnd);
    if (cmd == protocol::kCmdSetEKeyCfgFile || cmd == protocol::kCmdSetDevEKeyCfg) {
      param["EKeyCfgFilePath"] = c.ekeyPath.toStdString();
      param["UIAppPath"] = c.appPath.toStdString();
      param["EnableInject"] = c.enableInject;
      param["LangName"] = c.lang.toStdString();
    }
  }
  return frame;
}

}  // namespace

void PostDriverCmd(int cmd, const QString& uuid) { Send(DriverCmdFrame(cmd, uuid)); }

bool SendDriverCmdNow(int cmd, const QString& uuid) {
  const QString result = TheLocalMail().SendJsonNow(DriverMailName(), DriverCmdFrame(cmd, uuid));
  return result == QLatin1String(foundation::kMailSuccess);
}

void PostDriverCmdParam(int cmd, const Json::Value& param, const QString& uuid) {
  Json::Value frame(Json::objectValue);
  frame["cmd"] = cmd;
  frame["SenderMailName"] = SenderMail().toStdString();
  frame["UUID"] = uuid.toStdString();
  frame["param"] = param;
  Send(frame);
}

void PostDriverMsg(const QString& name, const Json::Value& param, const QString& uuid) {
  Json::Value frame(Json::objectValue);
  frame["cmd"] = protocol::kCmdShowPenData;
  frame["Msg"] = name.toStdString();
  frame["SenderMailName"] = SenderMail().toStdString();
  frame["UUID"] = uuid.toStdString();
  frame["param"] = param;
  Send(frame);
}

void PostCalibrateBegin(const QString& uuid) { PostDriverCmd(protocol::kCmdStartPointCapture, uuid); }
void PostCalibrateEnd(const QString& uuid) { PostDriverCmd(protocol::kCmdStopPointCapture, uuid); }
void PostDriverExit() { PostDriverCmd(protocol::kCmdRestartElevated, QString()); }

QString DriverMailName() {
  std::lock_guard lock(Context().lock);
  return Context().driverMail.isEmpty() ? ConfiguredDriverMail() : Context().driverMail;
}

bool FindDriverMail() {
  QString name = ConfiguredDriverMail();
  bool exists = false;
  // A stand-in for Penhost is honoured only when the test configuration asks for it.
  if (fj::GetBool(GetAppCfg(), kEnableSimulatorKey) && ZLocalMail::Exists(QLatin1String(kDriverSimulatorMail))) {
    name = QLatin1String(kDriverSimulatorMail);
    exists = true;
  } else {
    exists = ZLocalMail::Exists(name);
  }
  std::lock_guard lock(Context().lock);
  Context().driverMail = name;
  return exists;
}

QString DriverStartArgument() {
  Json::Value arg(Json::objectValue);
  arg["Brand"] = GetBrandName().toStdString();
  arg["CustomerCode"] = GetCustomerCode();
  arg["DataPath"] = GetDataDir().toStdString();
  arg["UIAppPath"] = GetAppFilePath().toStdString();
  return MakeJsonCmdArg(QString::fromStdString(fj::ToStyled(arg)));
}

bool StartDriverProcess(const QString& argument) {
  const std::filesystem::path exe = PenhostPath();
  if (!QFileInfo(QString::fromStdString(exe.string())).isFile()) {
    errno = ENOENT;
    return false;
  }
  const platform::Result<int> started = platform::SpawnDetached(exe, {argument.toStdString()});
  if (!started) {
    errno = started.error().code;
    return false;
  }
  std::lock_guard lock(Context().lock);
  Context().driverPid = started.value();
  return true;
}

void KillDriver() {
  int started = -1;
  {
    std::lock_guard lock(Context().lock);
    started = Context().driverPid;
  }
  std::vector<uint32_t> victims;
  if (started > 0 && IsOurPenhost(static_cast<uint32_t>(started))) {
    victims.push_back(static_cast<uint32_t>(started));
  } else {
    for (const platform::ProcessEntry& p : platform::ListProcesses()) {
      if (p.exeName == kPenhostProgram && IsOurPenhost(p.pid)) victims.push_back(p.pid);
    }
  }
  if (victims.empty()) {
    TheLogFile().WriteLog(QStringLiteral("no Penhost of ours runs: nothing killed"));
    return;
  }
  for (uint32_t pid : victims) (void)platform::KillProcess(pid);
  // The kernel drops the mailbox's owner lock with the process.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kKillWaitMs);
  while (ZLocalMail::Exists(ConfiguredDriverMail()) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace penpanel
