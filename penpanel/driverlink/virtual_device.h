#pragma once
// ZVirtualDevice, the one road from Penpanel to Penhost: it keeps Penhost
// alive (starts it while its mailbox is missing, restarts it when it falls
// silent), frames every command as local mail, turns Penhost's mail into bus
// messages and holds the connected devices with the current one.
//
// Threads: the 2-second tick runs on the proxy's work thread; everything
// else on the GUI thread. Locks: the private lock (device set, current device)
// is taken before the frame lock; the frame lock is never held while mailing.

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/base/installed_service.h"
#include "penpanel/base/cmd_pack_worker.h"
#include "penpanel/base/lock_obj.h"
#include "penpanel/base/refusal_log.h"
#include "penpanel/model/device_info.h"
#include "penpanel/model/panel_model.h"

#include <json/value.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>

namespace penpanel {

inline constexpr int kDriverTickCmd = 1;
inline constexpr int kDriverTickMs = 2000;
inline constexpr int kWatchdogTicks = 3;
// Watchdog restarts in a row (no mail between them) before the proxy gives up.
inline constexpr int kMaxWatchdogRestarts = 5;
// A killed Penhost's mailbox goes with the process; the tick waits this long for it.
inline constexpr int kKillWaitMs = 2000;
inline constexpr const char* kDriverSimulatorMail = "Mail:NorviSimulator";
// AppCfg switch that lets a test tool stand in for Penhost under kDriverSimulatorMail.
inline constexpr const char* kEnableSimulatorKey = "EnableDriverSimulator";
inline constexpr const char* kPenhostProgram = "penhost";
// Devices a desk can hold: a device list beyond this is cut (and logged).
inline constexpr int kMaxListedDevices = 32;

class ZVirtualDevice : public QObject, public CPackHandle, public ICmdMsgHandler, public IPenhostLink {
  Q_OBJECT
 public:
  // Attaches itself to the installed model as its link to Penhost.
  ZVirtualDevice();
  ~ZVirtualDevice() override;  // Stop, detach, then the members go

  void Start();
  // Command 21 to Penhost (waited for a short time), then the tick stops.
  void Stop();
  void HandlePack(ZCmdPack& pack) override;
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;
  void SendCurrentPenId(int penId) override;
  void SendCurrentAppPath(const QString& path) override;

  void OnDriverMail(const Json::Value& mail);
  // Penhost's device list (reply 257): its first kMaxListedDevices entries.
  void OnDevList(const Json::Value& param);
  // Tablet information Penhost vouches for: a copied-data "DevConnected", or a
  // reply 258 for a device its last list named.
  void OnNewDevice(const Json::Value& info);
  void RemoveDev(const Json::Value& param);
  void SetCurrentDevice(const DeviceInfo& info);
  bool GetDevInfo(const QString& uuid, DeviceInfo& out);
  void GetDevList(QStringList& out);
  QString CurrentUuid() const;
  void OpenDriver();
  int WatchdogCount() const { return m_WatchdogCount; }

  // Set by the copied-data channel before it hands a "DevConnected" tablet over.
  std::atomic<bool> m_bIgnoreNextDevList{false};

 public slots:
  void OnTimeOut();

 private:
  void Tick();
  void ChooseFallbackDevice();
  // Reply 258 for a device Penhost listed; any other is refused.
  void OnTabletInfo(const Json::Value& info);

  QString m_strCurDevUUID;
  ZWorkThread m_Thread;
  QTimer m_Timer;
  ZDevSet m_Devs;
  std::set<QString> m_Listed;  // the UUIDs of Penhost's last list, under m_Lock
  ZLockObj m_Lock;
  RefusalLog m_Refusals;
  std::atomic<int> m_WatchdogCount{kWatchdogTicks};
  std::atomic<int> m_Restarts{0};
  bool m_HelloSent = false;       // work thread only
  bool m_HelloTaken = false;      // work thread only: the hello is in Penhost's mailbox
  bool m_GaveUp = false;          // work thread only
  std::atomic<bool> m_Stopped{false};
};

// The application's one device proxy: the installed one (see installed_service.h).
void InstallDriverLink(ZVirtualDevice* link);
ZVirtualDevice& GetDriverLink();
// The installed proxy, else null: for what may still arrive once the exit ended it.
ZVirtualDevice* ExistingDriverLink();
using InstalledDriverLink = ScopedService<ZVirtualDevice, &InstallDriverLink>;
// Starts the installed proxy's tick.
void StartDriverLink();
// Stops the installed proxy, if any.
void StopDriverLink();

void PostDriverCmd(int cmd, const QString& uuid);
// Written at once on the calling thread; true when Penhost's mailbox took it.
bool SendDriverCmdNow(int cmd, const QString& uuid);
void PostDriverCmdParam(int cmd, const Json::Value& param, const QString& uuid);
void PostDriverMsg(const QString& name, const Json::Value& param, const QString& uuid);
void PostCalibrateBegin(const QString& uuid);
void PostCalibrateEnd(const QString& uuid);
void PostDriverExit();

// The mailbox frames go to; chosen again by every tick. True when it exists.
bool FindDriverMail();
QString DriverMailName();
bool StartDriverProcess(const QString& argument);
// Ends the Penhost this proxy started, or an own-user process running the suite's penhost.
void KillDriver();
// The start argument: the Json= block of {"Brand","CustomerCode","DataPath","UIAppPath"}.
QString DriverStartArgument();
// The handle Penhost's copied data goes to ("UIWnd"); 0 until the main window exists.
void SetMainWindowHandle(int64_t handle);
int64_t MainWindowHandle();
// The process id of the Penhost this proxy started last; -1 before the first start.
int StartedDriverPid();

}  // namespace penpanel
