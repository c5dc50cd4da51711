#pragma once
// ZKeyReports: the key side of one tablet's reports — express keys, the two
// keypads, layout-key masks, touch keys, the touch ring, dials and wheel
// data — turned into calls of the key and dial functions, dial-group
// switching and wheel data for the overlay. Runs on the tablet's read worker.
//
// The touch-ring window, the multi-part mask buffer, the group-switch time
// and the dial-step accumulator are kept per tablet, so two tablets never
// share them; one tablet behaves as if they were process-wide.

#include <json/value.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "penhost/input/key_report_handler.h"
#include "penhost/output/pen_output.h"
#include "penhost/settings/key_func.h"

namespace penhost::keys {
class IKeyTablet;
class ZKeyFuncs;
}  // namespace penhost::keys
namespace penhost::settings {
class ZDialSettings;
class ZEKeyCfg;
class ZTabletDesc;
class ZUsageRecords;
}  // namespace penhost::settings

namespace penhost::pipeline {

inline constexpr size_t kLayoutPartCount = 128;
inline constexpr size_t kLayoutPartSize = 8;
inline constexpr size_t kRingWindow = 3;
inline constexpr uint64_t kGroupSwitchMs = 300;
inline constexpr uint64_t kDialStepMs = 25;
inline constexpr const char* kLayoutKeyPadB = "NORVI_DEV02";
inline constexpr const char* kModelDialKeys = "GRP007_DEV16";
inline constexpr const char* kModelRingReversedA = "GRP002_DEV18";
inline constexpr const char* kModelRingReversedB = "GRP001_DEV17";

// Mask helpers on a four-byte mask (bit n = bit n%8 of byte n/8).
int CountMaskBits(const uint8_t mask[4]);
void MaskToBitIndices(const uint8_t mask[4], std::vector<int>& out);
void DiffKeyMasks(const uint8_t now[4], uint8_t prev[4], uint8_t pressed[4], uint8_t released[4]);
void DiffKeyLists(const std::vector<int>& cur, const std::vector<int>& prev, std::vector<int>& added,
                  std::vector<int>& removed);
bool SameKeySet(const std::vector<int>& a, const std::vector<int>& b);
// 1 forward, 0 backward, -1 neither, for three positions oldest first.
int RingDirection(int a, int b, int c);

// The dial-step rule: a dial turns at most once per kDialStepMs; reports in
// between add to (same value) or take from (other value) the next turn.
class ZDialStepAccumulator {
 public:
  // The steps to run now for a report of `dial` with `value`; 0: only counted.
  int Feed(int dial, int value, uint64_t nowMs);

 private:
  bool m_bStepped = false;
  uint64_t m_LastStepMs = 0;
  int m_nCount = 1;
  int m_nValue = -1;
  int m_nDial = -1;
};

struct ZKeyReportDeps {
  keys::IKeyTablet& tablet;
  keys::ZKeyFuncs& funcs;
  settings::ZEKeyCfg& cfg;
  settings::ZDialSettings& dials;
  const settings::ZTabletDesc& desc;
  settings::ZUsageRecords* usage = nullptr;
  int32_t MaxX = 0;
  int32_t MaxY = 0;
  std::string devKey;  // "UUID" of the notices
  // The dial whose groups are being switched; false when switching is off.
  std::function<bool(int& dial)> dialGroupSwitch;
  // Posts a notice {"cmd", "param"} for the settings application.
  std::function<void(int cmd, const Json::Value& param)> postNotice;
  // The wheel overlay: sends the record when the window exists.
  std::function<void(const output::ZWheelData&)> sendWheelData;
};

class ZKeyReports final : public input::IKeyReportHandler {
 public:
  explicit ZKeyReports(ZKeyReportDeps deps);

  void OnExpressKeyReport(const uint8_t* report, size_t length) override;
  void OnKeyMaskReportPadA(const uint8_t* report, size_t length) override;
  void OnKeyMaskReportPadB(const uint8_t* report, size_t length) override;
  void OnTouchKeyReport(uint32_t mask) override;
  void PostTouchKeysUp() override;
  void OnLayoutKeyMaskReport(const uint8_t* report, size_t length) override;
  void OnWheelReport(const uint8_t* report, size_t length) override;
  void OnTouchRingReport(const uint8_t* report, size_t length) override;
  void OnDialReport(int dialIndex, int value) override;

  // Releases the held express-key function; the key index becomes -1.
  void ReleaseHKeyFunc();
  void RunDialFunc(int dial, int value, int steps);
  int FindNoticeKey(const std::vector<int>& keys);
  void MaskToLayoutKeys(const uint8_t mask[4], std::vector<int>& out);

  // The held express-key function (IKeyTablet::StoreHeldFunc of an express key).
  void StoreHeld(const settings::ZKeyFunc& func) { m_KeyFunc = func; }
  int HKeyIndex() const { return m_nHKeyIndex; }

 private:
  std::string Model() const;
  std::string App() const;

  ZKeyReportDeps m_Deps;
  settings::ZKeyFunc m_KeyFunc;  // EKFunc 0: nothing held
  int m_nHKeyIndex = -1;
  uint8_t m_PrevMask[4] = {};
  std::vector<int> m_PadAKeys;
  uint32_t m_PrevLayoutLo = 0;
  uint32_t m_PrevLayoutHi = 0;
  std::array<uint8_t, kLayoutPartCount * kLayoutPartSize> m_Parts{};
  size_t m_nPartBytes = 0;
  std::vector<int> m_Ring;
  bool m_bSwitched = false;
  uint64_t m_LastSwitchMs = 0;
  ZDialStepAccumulator m_Steps;
};

}  // namespace penhost::pipeline
