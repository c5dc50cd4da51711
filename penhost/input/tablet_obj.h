#pragma once
// ZTabletObj: one connected tablet inside Penhost. Owns the device
// connection, a read worker that reads and decodes the tablet's reports one
// by one (everything a report causes runs there) and a display worker for the
// key-group display. Created, started, stopped and destroyed by ZUser's scans
// under ZUser's lock.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/cmd_msg.h"
#include "foundation/work_thread.h"
#include "penhost/input/cur_app_path.h"
#include "penhost/input/key_group_display.h"
#include "penhost/input/point_capture.h"
#include "penhost/input/report_decoder.h"
#include "penhost/input/tablet_info.h"

namespace penhost::input {

class IKeyReportHandler;
class ZDevConn;
class ZTabletMapping;
struct ZInputContext;

inline constexpr int32_t kPackReadLoop = 21;
inline constexpr int32_t kPackKeyGroupShow = 101;
inline constexpr uint32_t kReopenWaitMs = 1000;
inline constexpr size_t kReportBufSize = 64;
inline constexpr const char* kCmdResume = foundation::kCmdResumeAutomatic;
inline constexpr const char* kCustomerDev20 = "DEV20";
inline constexpr uint32_t kFuncOptionWaitMs = 5000;
inline constexpr int kFuncOptionMultimedia = 1;
inline constexpr int kFuncOptionWindowsWheel = 2;
inline constexpr int kFuncOptionTouchMonitor = 3;

class ZTabletObj final : public foundation::CPackHandle,
                         public foundation::ICmdMsgHandler,
                         private IPenReportHost {
 public:
  ZTabletObj(const ZDevInfo& info, ZInputContext& ctx);
  ~ZTabletObj() override;

  void StartRead();
  void HandlePack(const foundation::ZCmdPack& pack) override;
  void OnCmdMsg(const std::string& cmd, const Json::Value& param) override;
  // Stops both workers and marks the connection as failed, so nothing is
  // sent to a device that went away.
  void StopWorkers();

  // The model code (customer code "_" RD code).
  std::string GetUUID() const;
  const ZDevInfo& DevInfo() const { return m_DevInfo; }
  ZDevConn& DevConn() { return *m_pDevConn; }
  ZReportDecoder& Decoder() { return *m_Decoder; }
  // Null when no mapping was made for this tablet.
  ZTabletMapping* Mapping() { return m_Mapping.get(); }
  // The application whose settings apply now (command 40 names the one the
  // settings application stands for).
  ZCurAppPath& CurApp() { return m_CurApp; }

  // The settings application's commands, on the mailbox reader worker
  // (tablet_commands.cpp). Decoding state belongs to the read worker, so the
  // pen id and a new configuration are handed over and taken up there before
  // its next report.
  void SetPenId(int penId);
  void RequestApplyDevCfg();
  void PostKeyGroupShow(const Json::Value& payload);
  // The connection is open and has not failed.
  bool IsConnReady() const;
  // Switches the option now when the connection is ready; otherwise the read
  // worker switches it once the connection opens, if that happens within
  // kFuncOptionWaitMs. The caller (holding ZUser's lock) never waits for it.
  void EnableFuncOption(int type, int value);
  void SetPointTarget(const std::string& mailName) { m_PointCapture.SetPointTarget(mailName); }
  void StopPointCapture() { m_PointCapture.Stop(); }
  bool IsPointCapture() const { return m_PointCapture.IsOn(); }
  // The pen pipeline, on the read worker: one point per touch-down goes to
  // the capture's mailbox.
  void PostPenPoint(bool tip, int x, int y);

 private:
  void ReadLoop();
  bool ReadReport(uint8_t* buffer, size_t* length);
  void InitAfterConnect();
  void ApplyDevCfg();
  // What the mailbox reader handed over (read worker).
  void TakeCommandState();
  // The options left for the read worker: switched once the connection is
  // ready, dropped once their time is up.
  void TakePendingOptions();
  void SwitchFuncOption(int type, bool on);
  void StopThreads();
  // Waits up to `ms`; false when a stop came first.
  bool WaitUnlessStopped(uint32_t ms);

  // IPenReportHost
  void SendTrace(std::string_view text) override;
  void OnPenIdChanged(int penId) override;
  void DoKeyFunc(const settings::ZKeyFunc& func, int kind, bool penFunc) override;
  void DoPenKeyDown(int penId, int button) override;
  bool HasPenKeyFunc(int penId, int penKeyIndex, settings::ZKeyFunc& out) override;
  int GetPenKeyIndex(int penId) override;
  void HandlePenData(ZPenPacket& sample) override;

  ZInputContext& m_Ctx;
  const ZDevInfo m_DevInfo;
  const std::unique_ptr<ZDevConn> m_pDevConn;
  std::unique_ptr<IKeyReportHandler> m_Keys;
  std::unique_ptr<ZReportDecoder> m_Decoder;
  std::unique_ptr<ZTabletMapping> m_Mapping;
  bool m_bOpenedAtStart = false;  // written before the read worker starts
  ZCurAppPath m_CurApp;
  ZPointCapture m_PointCapture;
  ZKeyGroupDisplay m_KeyGroups;  // display worker only
  std::atomic<bool> m_bPenIdSet{false};
  std::atomic<int> m_nPenIdSet{0};
  std::atomic<bool> m_bApplyCfg{false};
  struct PendingOption {
    bool set = false;
    bool on = false;
    uint64_t deadline = 0;  // tick count
  };
  std::mutex m_OptionLock;  // guards m_PendingOptions
  PendingOption m_PendingOptions[kFuncOptionTouchMonitor];  // by option type - 1
  std::atomic<bool> m_bOptionsPending{false};

  std::mutex m_StopLock;  // guards nothing but the stop wait
  std::condition_variable m_StopSignal;
  std::atomic<bool> m_bStopRead{false};
  foundation::ZWorkThread m_ReadWorker{this};
  foundation::ZWorkThread m_DisplayWorker{this};
};

}  // namespace penhost::input
