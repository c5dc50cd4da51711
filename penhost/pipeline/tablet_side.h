#pragma once
// ZTabletSide: the driver's side of one tablet object — its key-report
// handling, its key-function slots and notices (IKeyTablet), and its pen
// pipeline state and settings view (IPenTablet). Created for the tablet by
// the hooks and owned by it as its key-report handler, so it lives exactly
// as long as the tablet.

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "penhost/input/key_report_handler.h"
#include "penhost/keys/cfg_wnd_notices.h"
#include "penhost/keys/key_tablet.h"
#include "penhost/pipeline/key_reports.h"
#include "penhost/pipeline/pen_tablet.h"

namespace penhost::input {
class ZTabletObj;
}
namespace penhost::settings {
class ZPenSettings;
}

namespace penhost::pipeline {

class ZTabletSide;

struct ZTabletSideDeps {
  keys::ZKeyFuncs& funcs;
  settings::ZEKeyCfg& cfg;
  settings::ZPenSettings& pen;
  settings::ZDialSettings& dials;
  const settings::ZTabletDesc& desc;
  settings::ZUsageRecords* usage = nullptr;
  std::function<void(int cmd, const Json::Value& param)> postNotice;  // none: PostCfgWndNotice
  std::function<void(const output::ZWheelData&)> sendWheelData;
  // Told when a side goes away.
  std::function<void(ZTabletSide*)> forget;
};

class ZTabletSide final : public input::IKeyReportHandler, public keys::IKeyTablet, public IPenTablet {
 public:
  ZTabletSide(input::ZTabletObj& tablet, const ZTabletSideDeps& deps);
  ~ZTabletSide() override;

  // Releases what the key functions still hold for this tablet.
  void ReleaseHeld();

  // IKeyReportHandler
  void OnExpressKeyReport(const uint8_t* r, size_t n) override { m_Keys->OnExpressKeyReport(r, n); }
  void OnKeyMaskReportPadA(const uint8_t* r, size_t n) override { m_Keys->OnKeyMaskReportPadA(r, n); }
  void OnKeyMaskReportPadB(const uint8_t* r, size_t n) override { m_Keys->OnKeyMaskReportPadB(r, n); }
  void OnTouchKeyReport(uint32_t mask) override { m_Keys->OnTouchKeyReport(mask); }
  void PostTouchKeysUp() override { m_Keys->PostTouchKeysUp(); }
  void OnLayoutKeyMaskReport(const uint8_t* r, size_t n) override { m_Keys->OnLayoutKeyMaskReport(r, n); }
  void OnWheelReport(const uint8_t* r, size_t n) override { m_Keys->OnWheelReport(r, n); }
  void OnTouchRingReport(const uint8_t* r, size_t n) override { m_Keys->OnTouchRingReport(r, n); }
  void OnDialReport(int dial, int value) override { m_Keys->OnDialReport(dial, value); }

  // IKeyTablet
  std::string ModelCode() const override { return m_Device.modelCode; }
  std::string CurAppPath() const override;
  void StoreHeldFunc(const settings::ZKeyFunc& func, bool penKey) override;
  keys::ZKeyFuncState& KeyFuncState() override { return m_KeyState; }
  uint32_t LastOutPressure() const override;
  void InitAfterConnect() override;
  keys::IKeyNotices& Notices() override { return m_Notices; }
  keys::ZCfgWndNotices& CfgNotices() { return m_Notices; }

  // IPenTablet
  const input::ZMappingDevice& Device() const override { return m_Device; }
  bool& PenOut() override;
  uint32_t& LastOutPressure() override;
  int PenId() const override;
  ZPenTabletState& PenState() override { return m_PenState; }
  keys::IKeyTablet& KeyTablet() override { return *this; }
  void GetCurAppPath(std::string& out) override;
  void GetCommandAppPath(std::string& out) override;
  bool GetMapRects(std::string_view appPath, input::ZMapRects& out) override;
  input::ZRect GetAbsMouseRect() override;
  input::ZRect GetPrimaryMonitorAbsRect() override;
  void ApplyCalibration(int32_t& x, int32_t& y) override;
  uint32_t MapPressure(std::string_view appPath, uint32_t p) override;
  input::ZPenOptions Options() override;
  bool IsPointCapture() override;
  void PostPenPoint(bool tip, int x, int y) override;
  bool SoftKeysOn() override;
  settings::ZArea TabletArea() override;
  int RotateAngle() override;
  ZSoftKeyCut SoftKeyCut() override;
  int FindSoftKeyAt(int32_t x, int32_t y) override;

 private:
  input::ZTabletObj& m_Tablet;
  const ZTabletSideDeps& m_Deps;
  const input::ZMappingDevice m_Device;
  keys::ZCfgWndNotices m_Notices;
  std::unique_ptr<ZKeyReports> m_Keys;
  keys::ZKeyFuncState m_KeyState;
  ZPenTabletState m_PenState;
  std::optional<ZSoftKeyCut> m_SoftKeyCut;  // read worker only; layouts never change
};

}  // namespace penhost::pipeline
