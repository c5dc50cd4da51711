/*
 * Keeps the connected tablets in a map by key and turns device notices, periodic retries and a
 * remove-and-rescan command into scans. Requests are posted as packs to two workers, one for HID
 * and one for Bluetooth LE, and HandlePack runs the matching scan. m_Lock guards the tablets and
 * the ignored paths; the callbacks of WithTablet and ForEachTablet run under it, so a slow one
 * holds up everybody else who needs the map. Shutdown ends the scans before it drops the tablets.
 */
#include "penhost/input/user.h"

#include "foundation/cfg_wnd_copy.h"
#include "foundation/identity.h"
#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "foundation/log_file.h"
#include "penhost/input/dev_path_filters.h"
#include "penhost/input/tablet_hooks.h"
#include "penhost/input/tablet_obj.h"
#include "platform/device/device_services.h"
#include "foundation/text_convert.h"
#include "platform/window/endpoint.h"

namespace penhost::input {

ZUser::ZUser(ZInputContext& ctx)
    : m_Ctx(ctx), m_InfoJson(ctx.desc), m_MapMode(settings::LoadWintabMapModeIni(ctx.programDir)) {}

ZUser::~ZUser() {
  Unregister(this);
  StopWorkers();
}

void ZUser::Start() {
  StartScanHID();
  StartScanBle();
}

void ZUser::StartScanHID() {
  if (!m_HidScanWorker.IsRunning()) m_HidScanWorker.Start();
  const foundation::ZCmdPack pack(kPackScanHID);
  // A scan that is running may have listed the devices before this change:
  // one more scan follows it.
  if (m_HidScanWorker.HasCmd(pack, false)) return;
  // A burst of notices thus leaves one scan waiting, not one for each notice.
  m_HidScanWorker.PostCmd(pack);
}

void ZUser::StartScanBle() {
  if (!m_BleScanWorker.IsRunning()) m_BleScanWorker.Start();
  const foundation::ZCmdPack pack(kPackScanBle);
  if (m_BleScanWorker.HasCmd(pack, false)) return;
  m_BleScanWorker.PostCmd(pack);
}

void ZUser::HandlePack(const foundation::ZCmdPack& pack) {
  if (pack.nCmd == kPackScanHID) OnScanHID();
  if (pack.nCmd == kPackScanBle) OnScanBle();
}

void ZUser::OnCmdMsg(const std::string& cmd, const Json::Value& param) {
  if (cmd == kCmdPostCmdToCfgWnd) {
    // Before the first command 2 there is nobody to tell.
    const std::string mailName = ReplyMailName();
    if (!mailName.empty() && m_Ctx.mail) m_Ctx.mail->PostJsonMail(mailName, param);
    return;
  }
  if (cmd != kCmdRemoveAndReScan) return;
  foundation::LogFile().WriteLog("--------------------CMD_RemoveAndReScanDevHID------------------------");
  // Removal comes first, so that the scan meets the device as a new one and builds a fresh tablet;
  // an entry still in the map would count as already open.
  RemoveDevByUUID(foundation::json::GetString(param, "UUID"));
  StartScanHID();
}

void ZUser::StopWorkers() {
  // Scans end before the map is cleared, or a late one could add a tablet afterwards. m_Lock is
  // taken only then, because a scan that is finishing may need it.
  m_HidScanWorker.Stop();
  m_BleScanWorker.Stop();
  std::lock_guard guard(m_Lock);
  m_Tablets.clear();
}

void ZUser::RegisterDevNotify(platform::WindowHandle mainWnd) {
  // Kept because SendJsonToCfgWnd passes it along with each command.
  m_MainWnd.store(mainWnd);
  platform::IDeviceNotifier& notifier = m_Ctx.devices.Notifier();
  notifier.RegisterDeviceNotify(mainWnd, platform::DeviceInterfaceClass::kHid);
  notifier.RegisterDeviceNotify(mainWnd, platform::DeviceInterfaceClass::kWinUsb);
}

int64_t ZUser::OnDeviceChange(uint64_t event, int64_t lParam) {
  // Taken before any filtering, so a notice is used up even if its event is of no interest.
  // Returns -1 when nothing is stored under lParam and 0 in every other case.
  const auto notice = m_Ctx.devices.Notifier().TakeNotice(lParam);
  if (!notice) return -1;
  if (notice->deviceType != platform::DBT_DEVTYP_DEVICEINTERFACE) return 0;
  if (event != platform::DBT_DEVICEARRIVAL && event != platform::DBT_DEVICEREMOVECOMPLETE) return 0;
  // MatchDataPath accepts Bluetooth LE HID paths as well as USB ones, so this notice starts both
  // scans.
  if (notice->classGuid == platform::DeviceInterfaceClass::kHid && MatchDataPath(kVendorId, notice->name)) {
    Start();
  } else if (notice->classGuid == platform::DeviceInterfaceClass::kWinUsb &&
             MatchVendorPath(kVendorId, notice->name)) {
    // A vendor USB tablet that comes or goes is only seen by the HID scan.
    StartScanHID();
  }
  return 0;
}

void ZUser::OnPeriodicScans() {
  // The flag is tested first, so it is cleared even when timed scanning is switched on. Clearing
  // it before the scan is posted keeps a retry that this very scan asks for.
  if (m_BleRetryDue.exchange(false) || m_MapMode.TimeScanBle) StartScanBle();
  if (m_HidRetryDue.exchange(false) || m_MapMode.TimeScanHID) StartScanHID();
}

// Compares paths without regard to case, unlike FindTabletByPath. `out` is a copy made under the
// lock and stays untouched when nothing matches.
bool ZUser::HasDevice(const std::string& path, ZDevInfo& out) {
  std::lock_guard guard(m_Lock);
  for (const auto& [key, tablet] : m_Tablets) {
    if (foundation::EqualsNoCaseAscii(tablet->DevInfo().path, path)) {
      out = tablet->DevInfo();
      return true;
    }
  }
  return false;
}

bool ZUser::FindTabletByPath(const std::string& path) {
  std::lock_guard guard(m_Lock);
  for (const auto& [key, tablet] : m_Tablets) {
    if (tablet->DevInfo().path == path) return true;
  }
  return false;
}

void ZUser::RemoveDevByUUID(const std::string& key) {
  std::lock_guard guard(m_Lock);
  auto it = m_Tablets.find(key);
  if (it == m_Tablets.end()) return;
  // Stopping before erasing marks this as a removal: the destructor then sends the device no
  // closing request. The lock is held throughout, so nobody can reach the tablet halfway.
  it->second->StopWorkers();
  m_Tablets.erase(it);
}

bool ZUser::GetTabletInfo(const std::string& key, ZTabletInfo& out) {
  std::lock_guard guard(m_Lock);
  auto it = m_Tablets.find(key);
  if (it == m_Tablets.end()) return false;
  out = it->second->DevInfo().info;
  return true;
}

// Returns false without calling `fn` when the key is unknown. The reference is good only during
// the call, since another thread may remove the tablet as soon as the lock is released.
bool ZUser::WithTablet(const std::string& key, const std::function<void(ZTabletObj&)>& fn) {
  std::lock_guard guard(m_Lock);
  auto it = m_Tablets.find(key);
  if (it == m_Tablets.end()) return false;
  fn(*it->second);
  return true;
}

// `fn` must not remove tablets, as that would invalidate the loop's iterator.
void ZUser::ForEachTablet(const std::function<void(const std::string&, ZTabletObj&)>& fn) {
  std::lock_guard guard(m_Lock);
  for (const auto& [key, tablet] : m_Tablets) fn(key, *tablet);
}

bool ZUser::IsIgnored(const std::string& path) {
  std::lock_guard guard(m_Lock);
  return m_IgnoredPaths.count(path) != 0;
}

Json::Value ZUser::DevConnectedParam(const std::string& key) {
  ZTabletInfo info;
  GetTabletInfo(key, info);
  Json::Value tabletInfo = TabletInfoToJson(info);
  // Replaces the UUID from TabletInfoToJson, which is only the model code, with the tablet's own
  // key, so two tablets of one model can be told apart.
  tabletInfo["UUID"] = key;
  Json::Value param(Json::objectValue);
  param["Msg"] = "DevConnected";
  param["TabletInfo"] = tabletInfo;
  return param;
}

void ZUser::SendJsonToCfgWnd(int cmd, const Json::Value& param) {
  // Read once, so the test for 0 and the send use the same window even if another thread changes
  // it in between.
  const platform::WindowHandle target = m_CfgWnd.load();
  if (target == 0) return;
  // A window that does not answer must not hold up the scans.
  foundation::SendCfgWndCmd(target, cmd, param, m_MainWnd.load(), kCfgWndSendTimeoutMs);
}

// The name has its own mutex, so reading it does not wait for a tablet callback that holds m_Lock.
void ZUser::SetReplyMailName(std::string name) {
  std::lock_guard guard(m_ReplyMailLock);
  m_ReplyMailName = std::move(name);
}

// Returns a copy, which stays valid when the name is replaced later.
std::string ZUser::ReplyMailName() const {
  std::lock_guard guard(m_ReplyMailLock);
  return m_ReplyMailName;
}

bool ZUser::IsNeedSetCursorPosApp(const std::string& appPath, bool rightButtonHeld) const {
  return settings::IsNeedSetCursorPosPath(m_MapMode.NeedSetCursorPos, appPath, rightButtonHeld);
}

}  // namespace penhost::input
