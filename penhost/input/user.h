#pragma once
// ZUser: the driver's user object. Owns the tablet map (one ZTabletObj per
// open device, keyed by device key) and keeps it in step with the hardware
// through two scans, each on its own worker: the HID scan (HID and vendor USB
// interfaces) and the Bluetooth LE scan. Also the sender of the copied-data
// messages to the settings application's window.
//
// Lock order: the ZUser lock (tablet map and ignored paths) may be held while
// a tablet is created, started, stopped or destroyed (which takes the
// posted-command registry and the tablet's own locks); nothing that holds
// those takes the ZUser lock. No copied-data message is sent under it.

#include <json/value.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "foundation/cmd_msg.h"
#include "foundation/work_thread.h"
#include "penhost/input/tablet_info.h"
#include "penhost/input/tablet_info_json.h"
#include "penhost/settings/tuning_files.h"
#include "platform/window/messages.h"

namespace penhost::input {

class ZTabletObj;
struct ZInputContext;

inline constexpr int32_t kPackScanHID = 2;
inline constexpr int32_t kPackScanBle = 3;
inline constexpr size_t kMaxTablets = 5;
inline constexpr uint32_t kHidSettleMs = 2000;  // lets every collection of a new device appear
inline constexpr int kCopyDevConnected = 0;
inline constexpr uint32_t kCfgWndSendTimeoutMs = 1000;
inline constexpr const char* kCmdRemoveAndReScan = foundation::kCmdRemoveAndReScanDevHID;
// Posted notices for the settings application: mailed to the reply mailbox.
inline constexpr const char* kCmdPostCmdToCfgWnd = foundation::kCmdPostCmdToCfgWnd;

class ZUser final : public foundation::CPackHandle, public foundation::ICmdMsgHandler {
 public:
  explicit ZUser(ZInputContext& ctx);
  ~ZUser() override;

  void Start();
  void StartScanHID();
  void StartScanBle();
  void HandlePack(const foundation::ZCmdPack& pack) override;
  void OnCmdMsg(const std::string& cmd, const Json::Value& param) override;
  // Stops both scans, then destroys every tablet.
  void StopWorkers();

  // The main window: device notices go to it, and it is "MsgWnd" of copied data.
  void RegisterDevNotify(platform::WindowHandle mainWnd);
  int64_t OnDeviceChange(uint64_t event, int64_t lParam);
  // The 2-second tick of the main window.
  void OnPeriodicScans();

  void OnScanHID();
  void OnScanBle();

  bool HasDevice(const std::string& path, ZDevInfo& out);
  bool FindTabletByPath(const std::string& path);
  void RemoveDevByUUID(const std::string& key);
  bool GetTabletInfo(const std::string& key, ZTabletInfo& out);
  Json::Value TabletInfoToJson(const ZTabletInfo& info) { return m_InfoJson.TabletInfoToJson(info); }
  // Runs `fn` on the tablet of `key` under the ZUser lock; false when there is none.
  bool WithTablet(const std::string& key, const std::function<void(ZTabletObj&)>& fn);
  // Runs `fn` on every tablet in key order under the ZUser lock.
  void ForEachTablet(const std::function<void(const std::string&, ZTabletObj&)>& fn);

  void SetCfgWnd(platform::WindowHandle wnd) { m_CfgWnd.store(wnd); }
  void SendJsonToCfgWnd(int cmd, const Json::Value& param);
  bool IsNeedSetCursorPosApp(const std::string& appPath, bool rightButtonHeld) const;

  // Command-side state, set by the settings application's commands on the
  // mailbox reader worker. The live pen-data switch is read by the pen
  // pipeline; the reply mailbox (from the last command 2) takes the notices.
  void SetShowPenData(bool on) { m_bShowPenData.store(on); }
  bool IsShowPenData() const { return m_bShowPenData.load(); }
  void SetReplyMailName(std::string name);
  std::string ReplyMailName() const;
  bool IsIgnored(const std::string& path);

  bool QueryDevInfo_HID(const std::string& path, ZDevInfo& out);
  bool QueryDevInfo_USB(const std::string& path, ZDevInfo& out);
  bool QueryDevInfo_BLT(const std::string& path, ZDevInfo& out);

 private:
  using FoundMap = std::map<std::string, ZDevInfo>;
  struct Notice {
    int cmd;
    Json::Value param;
  };

  bool GetRDCode_HID(const std::string& path, ZTabletInfo& info);
  bool GetRDCode_WINUSB(const std::string& path, ZTabletInfo& info);
  bool GetRDCode_BLT(const std::string& path, ZTabletInfo& info);
  // True (and the path ignored) when the model is not described.
  bool IgnoreUnknownModel(const std::string& path, const ZTabletInfo& info, const char* logPrefix);

  std::vector<std::string> EnumHidDevicePaths();
  std::vector<std::string> EnumUsbDevicePaths();
  std::vector<std::string> EnumBlePaths();
  void CollectHidDevices(FoundMap& found);
  void CollectUsbDevices(FoundMap& found);
  void CollectBleDevices(FoundMap& found);
  // Removes the tablets of this scan's kind that `found` lacks and adds the
  // new ones; the notices to send once the lock is left go to `notices`.
  void UpdateTablets(const FoundMap& found, bool ble, std::vector<Notice>& notices);
  Json::Value DevConnectedParam(const std::string& key);  // under m_Lock

  ZInputContext& m_Ctx;
  ZTabletInfoJson m_InfoJson;
  const settings::ZWintabMapMode m_MapMode;
  std::atomic<platform::WindowHandle> m_CfgWnd{0};
  std::atomic<platform::WindowHandle> m_MainWnd{0};
  std::atomic<bool> m_bShowPenData{false};
  mutable std::mutex m_ReplyMailLock;  // guards m_ReplyMailName only
  std::string m_ReplyMailName;

  std::recursive_mutex m_Lock;  // the ZUser lock: guards m_Tablets and m_IgnoredPaths
  std::map<std::string, std::unique_ptr<ZTabletObj>> m_Tablets;
  std::set<std::string> m_IgnoredPaths;

  foundation::ZWorkThread m_HidScanWorker{this};
  foundation::ZWorkThread m_BleScanWorker{this};
};

}  // namespace penhost::input
