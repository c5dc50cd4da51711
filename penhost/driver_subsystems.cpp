#include "penhost/driver_subsystems.h"

#include <memory>

#include "foundation/local_mail.h"
#include "foundation/sys_helpers.h"
#include "foundation/app_cfg.h"
#include "foundation/log_file.h"
#include "penhost/commands/cmd_seams.h"
#include "penhost/commands/driver_cmds.h"
#include "penhost/input/tablet_hooks.h"
#include "penhost/input/tablet_obj.h"
#include "penhost/input/user.h"
#include "penhost/keys/key_funcs.h"
#include "penhost/keys/key_shell.h"
#include "penhost/outside_windows.h"
#include "penhost/output/vm_interface.h"
#include "penhost/pipeline/pen_driver.h"
#include "penhost/pipeline/tablet_side.h"
#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/tablet_desc.h"
#include "penhost/settings/usage_records.h"
#include "penhost/wintab/monitor_feed.h"
#include "penhost/wintab/trace_names.h"
#include "penhost/wintab/wintab_interface.h"
#include "penhost/wintab/wintab_peers.h"
#include "platform/core/environment.h"
#include "platform/device/device_services.h"
#include "platform/display/displays.h"
#include "platform/inject/inject_seams.h"

namespace penhost {
namespace {
// What the tablets call of the subsystems above them.
class TabletHooks final : public input::ITabletHooks {
 public:
  void SendTrace(std::string_view text) override { SendTextToMonitor(text); }
  // The pen pipeline's live copy: each sample as decoded, to the settings
  // application's window while its pen-data view is open.
  void HandlePenData(input::ZTabletObj& tablet, input::ZPenPacket& sample) override {
    if (user && user->IsShowPenData()) user->SendJsonToCfgWnd(kCopyLivePenData, LivePenData(tablet, sample));
    if (driver) driver->HandlePenData(tablet, sample);
  }
  // Key functions, key reports, mapping and the pen pipeline: the pen driver.
  void DoKeyFunc(input::ZTabletObj& tablet, const settings::ZKeyFunc& func, int kind,
                 bool penFunc) override {
    if (driver) driver->DoKeyFunc(tablet, func, kind, penFunc);
  }
  void DoPenKeyDown(input::ZTabletObj& tablet, int penId, int button) override {
    if (driver) driver->DoPenKeyDown(tablet, penId, button);
  }
  bool HasPenKeyFunc(input::ZTabletObj& tablet, int penId, int penKeyIndex,
                     settings::ZKeyFunc& out) override {
    return driver && driver->HasPenKeyFunc(tablet, penId, penKeyIndex, out);
  }
  std::unique_ptr<input::IKeyReportHandler> CreateKeyReportHandler(
      input::ZTabletObj& tablet) override {
    return driver ? driver->CreateKeyReportHandler(tablet) : ITabletHooks::CreateKeyReportHandler(tablet);
  }
  std::unique_ptr<input::ZTabletMapping> CreateMapping(const input::ZMappingDevice& device) override {
    return driver ? driver->CreateMapping(device) : nullptr;
  }
  void OnTabletStopping(input::ZTabletObj& tablet) override {
    if (driver) driver->OnTabletStopping(tablet);
  }
  void RecordDevConnect(const std::string& modelCode) override {
    if (usage) usage->RecordDevConnect(modelCode);
  }
  void RecordDevDisconnect(const std::string& modelCode) override {
    if (usage) usage->RecordDevDisconnect(modelCode);
  }

  input::ZUser* user = nullptr;  // set before the first scan starts
  pipeline::ZPenDriver* driver = nullptr;  // set before the first tablet is made
  settings::ZUsageRecords* usage = nullptr;  // set with the driver

 private:
  static constexpr int kCopyLivePenData = 278;

  static Json::Value LivePenData(input::ZTabletObj& tablet, const input::ZPenPacket& s) {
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
};

// What the command handlers call of the subsystems beside them.
class CmdSeams final : public commands::ICmdSeams {
 public:
  void SendTrace(std::string_view text) override { SendTextToMonitor(text); }
  void DoEKeyCfgFunc(input::ZTabletObj& tablet, const settings::ZKeyFunc& func) override {
    if (auto* side = driver ? driver->Find(tablet) : nullptr) driver->Funcs().Exec().DoEKeyCfgFunc(*side, func);
  }
  void StopDialGroupSwitch(input::ZTabletObj& tablet) override {
    if (auto* side = driver ? driver->Find(tablet) : nullptr) side->CfgNotices().StopDialGroupSwitch();
  }
  bool IsVimultiConnected() override { return output::VMInterface::GetInstance().IsConnected(); }

  pipeline::ZPenDriver* driver = nullptr;  // set with the tablet hooks' one
};

// The subsystems above the process foundation, joined behind the seams the spine calls.
class DriverSubsystems final : public IDriverSeams {
 public:
  explicit DriverSubsystems(foundation::ZLocalMail& mail)
      : m_Mail(mail),
        m_Usage(m_EKeyCfg,
                [&mail](const std::string& peer, const Json::Value& json) { mail.PostJsonMail(peer, json); },
                [] { return foundation::AppCfg().GetServerMailName(); }) {
    m_TabletHooks.usage = &m_Usage;
  }

  // Settings model and the settings application's commands.
  void LoadSettingsTables() override {
    const std::string programDir = foundation::GetExeDir();
    m_EKeyCfg.ReloadEKeyCfg();
    m_TabletDesc.LoadTabletLayout(programDir);
    m_TabletDesc.LoadTabletCfg(programDir);
  }
  bool RunDriverCmd(int cmd, const Json::Value& request) override {
    return m_Cmds && m_Cmds->RunDriverCmd(cmd, request);
  }
  // Wintab server.
  void InitWintabServer() override { CreateWintabServer(); }
  void InitWintabNameTables() override { wintab::InitWintabNameTables(); }
  int64_t OnWintabCopyData(const platform::CopyData& data) override {
    CreateWintabServer();
    return m_Wintab->OnCopyData(data);
  }
  // Tablet input: the user object and its scans.
  void RegisterDevNotify(platform::WindowHandle mainWnd) override { User().RegisterDevNotify(mainWnd); }
  void StartUser() override { User().Start(); }
  int64_t OnDeviceChange(uint64_t wParam, int64_t lParam) override {
    return User().OnDeviceChange(wParam, lParam);
  }
  void OnPeriodicScans() override { User().OnPeriodicScans(); }
  void StopUserWorkers() override {
    if (m_User) m_User->StopWorkers();
  }

  // Usage records: handed to Penfetch when Penhost is told to stop.
  void SendAllUsageRecords() override { m_Usage.SendAllUsageRecords(); }

  // Pointer injection, loaded once at start.
  bool LoadPointerInjection() override { return PenDriver().LoadInjectDll(); }

  void DestroyOutputs() override {
    if (m_PenDriver) m_PenDriver->AttachWintab(nullptr);
    m_Wintab.reset();
    m_WintabPeers.reset();
  }

 private:
  input::ZUser& User() {
    if (m_User) return *m_User;
    PenDriver();
    const std::string programDir = foundation::GetExeDir();
    m_Devices = platform::CreateDeviceServices(platform::FromEnvironment());
    m_InputCtx.reset(new input::ZInputContext{*m_Devices, m_TabletDesc, m_TabletHooks, programDir});
    m_InputCtx->mail = &m_Mail;
    m_User = std::make_unique<input::ZUser>(*m_InputCtx);
    m_Cmds = std::make_unique<commands::ZDriverCmds>(commands::ZDriverCmdDeps{
        *m_User, *m_InputCtx, m_EKeyCfg, m_Mail, foundation::AppCfg(), m_CmdSeams});
    m_TabletHooks.user = m_User.get();
    return *m_User;
  }

  // Key functions, outputs and the pen pipeline; made before the first tablet.
  pipeline::ZPenDriver& PenDriver() {
    if (m_PenDriver) return *m_PenDriver;
    if (!m_Displays) m_Displays = platform::CreateDisplays(platform::FromEnvironment());
    platform::InjectSeams& inject = platform::Inject();
    pipeline::ZPenDriverDeps deps{m_EKeyCfg, m_TabletDesc, *m_Displays, *inject.input, *inject.pointer,
                                           output::VMInterface::GetInstance(),
                                           keys::CreateKeyShell(platform::FromEnvironment())};
    deps.programDir = foundation::GetExeDir();
    deps.usage = &m_Usage;
    deps.isShowPenData = [this] { return m_User && m_User->IsShowPenData(); };
    deps.sendJsonToCfgWnd = [this](int cmd, const Json::Value& param) {
      if (m_User) m_User->SendJsonToCfgWnd(cmd, param);
    };
    deps.isNeedSetCursorPosApp = [this](const std::string& path, bool rightHeld) {
      return m_User && m_User->IsNeedSetCursorPosApp(path, rightHeld);
    };
    deps.companionWnd = [] { return CompanionWnd(); };
    deps.companionMessage = [] { return CompanionMessage(); };
    deps.wheelWnd = [] { return WheelWnd(); };
    deps.injectReady = [] { return IsInjectReady(); };
    deps.uiAppPath = [] { return foundation::AppCfg().GetUIAppPath(); };
    deps.pointerInjectionOn = [] { return foundation::AppCfg().IsInjectEnabled(); };
    deps.log = [](std::string_view line) { foundation::LogFile().WriteLog(line); };
    m_PenDriver = std::make_unique<pipeline::ZPenDriver>(std::move(deps));
    m_PenDriver->AttachWintab(m_Wintab.get());
    m_TabletHooks.driver = m_PenDriver.get();
    m_CmdSeams.driver = m_PenDriver.get();
    return *m_PenDriver;
  }

  void CreateWintabServer() {
    if (m_Wintab) return;
    if (!m_Displays) m_Displays = platform::CreateDisplays(platform::FromEnvironment());
    m_WintabPeers = std::make_unique<wintab::ZWintabPeers>(*m_Displays);
    m_Wintab = std::make_unique<wintab::WinTab32Interface>(*m_WintabPeers);
    m_Wintab->InitWintabServer(foundation::GetExeDir() + "/" + wintab::kWintabMapModeFile);
    if (m_PenDriver) m_PenDriver->AttachWintab(m_Wintab.get());
  }

  foundation::ZLocalMail& m_Mail;
  // The settings model: the user's key configuration (tablets read it).
  settings::ZEKeyCfg m_EKeyCfg{
      settings::ZEKeyCfgHooks{[](std::string_view line) { foundation::LogFile().WriteLog(line); }}};
  // Key counts per device and application; tablets' read workers count into it.
  settings::ZUsageRecords m_Usage;

  std::unique_ptr<platform::IDisplays> m_Displays;
  std::unique_ptr<wintab::ZWintabPeers> m_WintabPeers;
  std::unique_ptr<wintab::WinTab32Interface> m_Wintab;

  // Tablet input, in dependency order: the user object goes first.
  std::unique_ptr<platform::IDeviceServices> m_Devices;
  settings::ZTabletDesc m_TabletDesc;
  TabletHooks m_TabletHooks;
  // Outlives the tablets: each tablet's key side belongs to it.
  std::unique_ptr<pipeline::ZPenDriver> m_PenDriver;
  std::unique_ptr<input::ZInputContext> m_InputCtx;
  std::unique_ptr<input::ZUser> m_User;
  CmdSeams m_CmdSeams;
  std::unique_ptr<commands::ZDriverCmds> m_Cmds;
};
}  // namespace

std::unique_ptr<IDriverSeams> CreateDriverSubsystems(foundation::ZLocalMail& mail) {
  return std::make_unique<DriverSubsystems>(mail);
}

}  // namespace penhost
