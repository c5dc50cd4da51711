#include "penhost/driver_subsystems.h"

#include <memory>
#include <mutex>

#include "foundation/app_cfg.h"
#include "foundation/local_mail.h"
#include "foundation/log_file.h"
#include "penhost/commands/cmd_seams.h"
#include "penhost/commands/driver_cmds.h"
#include "penhost/input/tablet_hooks.h"
#include "penhost/input/tablet_obj.h"
#include "penhost/input/user.h"
#include "penhost/keys/cfg_wnd_notices.h"
#include "penhost/keys/key_funcs.h"
#include "penhost/keys/key_shell.h"
#include "penhost/output/vm_interface.h"
#include "penhost/outside_windows.h"
#include "penhost/pipeline/pen_driver.h"
#include "penhost/pipeline/tablet_side.h"
#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/tablet_desc.h"
#include "penhost/settings/tuning_files.h"
#include "penhost/settings/usage_records.h"
#include "penhost/wintab/monitor_feed.h"
#include "penhost/wintab/trace_names.h"
#include "penhost/wintab/wintab_interface.h"
#include "penhost/wintab/wintab_peers.h"
#include "platform/device/device_services.h"
#include "platform/display/displays.h"
#include "protocol/driver_link.h"

namespace penhost {
namespace {

void WriteLog(std::string_view line) { foundation::LogFile().WriteLog(line); }

// The live copy of one sample for the settings application's pen-data view.
Json::Value LivePenData(input::ZTabletObj& tablet, const input::ZPenPacket& s) {
  const input::ZTabletInfo& info = tablet.DevInfo().info;
  Json::Value v(Json::objectValue);
  v["MaxX"] = info.MaxX;
  v["MaxY"] = info.MaxY;
  v["MaxP"] = info.MaxPressure;
  v["X"] = s.x;
  v["Y"] = s.y;
  v["P"] = s.pressure;
  v["AngleX"] = s.tiltX;
  v["AngleY"] = s.tiltY;
  v["PenID"] = tablet.Decoder().State().m_nPenId;
  return v;
}

// What the tablets call of the subsystems above them.
class TabletHooks final : public input::ITabletHooks {
 public:
  TabletHooks(pipeline::ZPenDriver& driver, settings::ZUsageRecords& usage) : m_Driver(driver), m_Usage(usage) {}

  // The user object is made after the hooks it is given; joined before its first scan.
  void Join(input::ZUser& user) { m_User = &user; }

  void SendTrace(std::string_view text) override { SendTextToMonitor(text); }
  void InitAfterConnect(input::ZTabletObj&) override { m_Driver.ResetWintabSysExtents(); }
  void HandlePenData(input::ZTabletObj& tablet, input::ZPenPacket& sample) override {
    if (m_User->IsShowPenData()) m_User->SendJsonToCfgWnd(protocol::kCopyLivePenData, LivePenData(tablet, sample));
    m_Driver.HandlePenData(tablet, sample);
  }
  void OnPenIdChanged(input::ZTabletObj& tablet, int penId) override {
    Json::Value param(Json::objectValue);
    param[protocol::kKeyUUID] = tablet.DevInfo().GetPathKey();
    param[protocol::kKeyPenID] = penId;
    keys::PostCfgWndNotice(protocol::kNoticePenId, param);
  }
  void DoKeyFunc(input::ZTabletObj& tablet, const settings::ZKeyFunc& func, int kind, bool penFunc) override {
    m_Driver.DoKeyFunc(tablet, func, kind, penFunc);
  }
  void DoPenKeyDown(input::ZTabletObj& tablet, int penId, int button) override {
    m_Driver.DoPenKeyDown(tablet, penId, button);
  }
  bool HasPenKeyFunc(input::ZTabletObj& tablet, int penId, int penKeyIndex, settings::ZKeyFunc& out) override {
    return m_Driver.HasPenKeyFunc(tablet, penId, penKeyIndex, out);
  }
  std::unique_ptr<input::IKeyReportHandler> CreateKeyReportHandler(input::ZTabletObj& tablet) override {
    return m_Driver.CreateKeyReportHandler(tablet);
  }
  std::unique_ptr<input::ZTabletMapping> CreateMapping(const input::ZMappingDevice& device) override {
    return m_Driver.CreateMapping(device);
  }
  void OnTabletStopping(input::ZTabletObj& tablet) override { m_Driver.OnTabletStopping(tablet); }
  void RecordDevConnect(const std::string& modelCode) override { m_Usage.RecordDevConnect(modelCode); }
  void RecordDevDisconnect(const std::string& modelCode) override { m_Usage.RecordDevDisconnect(modelCode); }

 private:
  pipeline::ZPenDriver& m_Driver;
  settings::ZUsageRecords& m_Usage;
  input::ZUser* m_User = nullptr;
};

// What the command handlers call of the subsystems beside them.
class CmdSeams final : public commands::ICmdSeams {
 public:
  CmdSeams(pipeline::ZPenDriver& driver, output::VMInterface& vm) : m_Driver(driver), m_Vm(vm) {}

  void SendTrace(std::string_view text) override { SendTextToMonitor(text); }
  void DoEKeyCfgFunc(input::ZTabletObj& tablet, const settings::ZKeyFunc& func) override {
    if (auto* side = m_Driver.Find(tablet)) m_Driver.Funcs().Exec().DoEKeyCfgFunc(*side, func);
  }
  void StopDialGroupSwitch(input::ZTabletObj& tablet) override {
    if (auto* side = m_Driver.Find(tablet)) side->CfgNotices().StopDialGroupSwitch();
  }
  bool IsVimultiConnected() override { return m_Vm.IsConnected(); }

 private:
  pipeline::ZPenDriver& m_Driver;
  output::VMInterface& m_Vm;
};

// Every subsystem above the process foundation, built in dependency order by
// the constructor (nothing starts there) and ended in reverse by the members'
// order; the spine starts and stops them through IDriverSeams.
class DriverSubsystems final : public IDriverSeams, private pipeline::IPenDriverHost {
 public:
  DriverSubsystems(foundation::ZLocalMail& mail, DriverServices services)
      : m_Mail(mail),
        m_Services(std::move(services)),
        m_Usage(m_EKeyCfg, [&mail](const std::string& peer, const Json::Value& json) { mail.PostJsonMail(peer, json); },
                [] { return foundation::AppCfg().GetServerMailName(); }),
        m_Vm(*m_Services.inject.digitizer,
             settings::LoadWintabMapModeIni(m_Services.programDir).b16KTo8K),
        m_WintabPeers(std::make_unique<wintab::ZWintabPeers>(*m_Services.displays)),
        m_Wintab(std::make_unique<wintab::WinTab32Interface>(*m_WintabPeers)),
        m_PenDriver(PenDriverDeps()),
        m_TabletHooks(m_PenDriver, m_Usage),
        m_InputCtx{*m_Services.devices, m_TabletDesc, m_TabletHooks, *m_Services.desktop.foreground,
                   m_Services.programDir},
        m_User(m_InputCtx),
        m_CmdSeams(m_PenDriver, m_Vm),
        m_Cmds(commands::ZDriverCmdDeps{m_User, m_InputCtx, m_EKeyCfg, m_Mail, foundation::AppCfg(), m_CmdSeams}) {
    m_InputCtx.mail = &m_Mail;
    m_TabletHooks.Join(m_User);
    m_PenDriver.AttachWintab(m_Wintab.get());
  }

  // Start-up, in the spine's order.
  bool LoadPointerInjection() override {
    m_Vm.ConnectIfServiceRuns(*m_Services.desktop.services);
    return m_PenDriver.LoadInjectDll();
  }
  void InitWintabServer() override {
    WriteLog(m_Services.inject.outputChoice);
    m_Wintab->InitWintabServer((m_Services.programDir / wintab::kWintabMapModeFile).string());
  }
  void RegisterDevNotify(platform::WindowHandle mainWnd) override { m_User.RegisterDevNotify(mainWnd); }
  void LoadSettingsTables() override {
    m_EKeyCfg.ReloadEKeyCfg();
    m_TabletDesc.LoadTabletLayout(m_Services.programDir);
    m_TabletDesc.LoadTabletCfg(m_Services.programDir);
  }
  void InitWintabNameTables() override { wintab::InitWintabNameTables(); }
  void StartUser() override { m_User.Start(); }

  // Main thread and mailbox reader.
  int64_t OnDeviceChange(uint64_t wParam, int64_t lParam) override { return m_User.OnDeviceChange(wParam, lParam); }
  int64_t OnWintabCopyData(const platform::CopyData& data) override {
    std::lock_guard guard(m_WintabUse);
    return m_Wintab ? m_Wintab->OnCopyData(data) : 0;
  }
  void OnPeriodicScans() override { m_User.OnPeriodicScans(); }
  bool RunDriverCmd(int cmd, const Json::Value& request) override { return m_Cmds.RunDriverCmd(cmd, request); }

  // Command 21 and teardown.
  void SendAllUsageRecords() override { m_Usage.SendAllUsageRecords(); }
  void StopUserWorkers() override { m_User.StopWorkers(); }
  void DestroyOutputs() override {
    m_PenDriver.AttachWintab(nullptr);
    {
      std::lock_guard guard(m_WintabUse);
      m_Wintab.reset();
    }
    m_WintabPeers.reset();
  }

 private:
  pipeline::ZPenDriverDeps PenDriverDeps() {
    return pipeline::ZPenDriverDeps{m_EKeyCfg,
                                    m_TabletDesc,
                                    *m_Services.displays,
                                    *m_Services.inject.input,
                                    *m_Services.inject.pointer,
                                    *m_Services.desktop.foreground,
                                    m_Vm,
                                    *this,
                                    std::move(m_Services.keyShell),
                                    m_Services.programDir,
                                    &m_Usage};
  }

  // The pen driver's host: the settings application's side through the user
  // object, the outside windows, the configuration. Asked only once built.
  bool IsShowPenData() override { return m_User.IsShowPenData(); }
  void SendJsonToCfgWnd(int cmd, const Json::Value& param) override { m_User.SendJsonToCfgWnd(cmd, param); }
  bool IsNeedSetCursorPosApp(const std::string& path, bool rightHeld) override {
    return m_User.IsNeedSetCursorPosApp(path, rightHeld);
  }
  platform::WindowHandle CompanionWnd() override { return penhost::CompanionWnd(); }
  uint32_t CompanionMessage() override { return penhost::CompanionMessage(); }
  platform::WindowHandle WheelWnd() override { return penhost::WheelWnd(); }
  bool InjectReady() override { return IsInjectReady(); }
  bool PointerInjectionOn() override { return foundation::AppCfg().IsInjectEnabled(); }
  std::string UiAppPath() override { return foundation::AppCfg().GetUIAppPath(); }
  void Log(std::string_view line) override { WriteLog(line); }

  foundation::ZLocalMail& m_Mail;
  DriverServices m_Services;
  // The settings model: the user's key configuration and the tablet descriptions.
  settings::ZEKeyCfg m_EKeyCfg{settings::ZEKeyCfgHooks{&WriteLog}};
  settings::ZTabletDesc m_TabletDesc;
  // Key counts per device and application; tablets' read workers count into it.
  settings::ZUsageRecords m_Usage;
  output::VMInterface m_Vm;
  std::unique_ptr<wintab::ZWintabPeers> m_WintabPeers;
  // Held by a Wintab request (main thread or the main window's socket
  // reader) and by the server's teardown; taken before the server lock.
  std::mutex m_WintabUse;
  std::unique_ptr<wintab::WinTab32Interface> m_Wintab;
  // Outlives the tablets: each tablet's key side belongs to it.
  pipeline::ZPenDriver m_PenDriver;
  TabletHooks m_TabletHooks;
  input::ZInputContext m_InputCtx;
  input::ZUser m_User;
  CmdSeams m_CmdSeams;
  commands::ZDriverCmds m_Cmds;
};

}  // namespace

std::unique_ptr<IDriverSeams> CreateDriverSubsystems(foundation::ZLocalMail& mail, DriverServices services) {
  return std::make_unique<DriverSubsystems>(mail, std::move(services));
}

}  // namespace penhost
