#pragma once
// ZPenSettings: the pen and screen-mapping settings of a device read out of the
// user's key configuration: pens with their per-application curves and
// buttons, pen options, mouse speed, pressure sensitivity, rotation,
// calibration, tablet area and screen areas. Every call holds the key
// configuration's lock, which also guards the per-device caches here.

#include "foundation/pressure_curve.h"
#include "penhost/settings/key_func.h"

#include <json/value.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace penhost::settings {

// The curve arithmetic is shared with Penpanel, which draws the same curve.
using foundation::BuildPressureTable;
using foundation::ZCurvePoint;

class ZEKeyCfg;

// PenFuncOpt bits.
inline constexpr uint32_t kPenOptTilt = 0x1;
inline constexpr uint32_t kPenOptPressure = 0x2;
inline constexpr uint32_t kPenOptWinInk = 0x4;
inline constexpr uint32_t kPenOptRelative = 0x8;
inline constexpr uint32_t kPenOptMouseMode = 0x10;
inline constexpr uint32_t kPenOptPressureZero = 0x20;
inline constexpr uint32_t kPenOpt40 = 0x40;
inline constexpr uint32_t kPenOptKeys = 0x80;

inline constexpr float kNoSectionMouseSpeed = 10.0f;
inline constexpr int kNoSectionPressSensitivity = 10;
inline constexpr int kMinPressSensitivity = 1;
inline constexpr int kMaxPressSensitivity = 8;
inline constexpr size_t kCalibrationParamCount = 7;
inline constexpr size_t kCalibrationDivisorIndex = 6;  // g of a..g
inline constexpr const char* kDefaultAppSetting = "DefaultSetting";

// Fractions of an area: the tablet's used part or a screen's mapped part.
struct ZArea {
  float left = 0.0f;
  float top = 0.0f;
  float right = 1.0f;
  float bottom = 1.0f;
  bool operator==(const ZArea&) const = default;
};

// A named screen area as sent with command 33.
struct ZScreenArea {
  float left = 0.0f;
  float right = 1.0f;
  float top = 0.0f;
  float bottom = 1.0f;
  std::string ScreenName;
  // All five members must be there; otherwise false and the record is untouched.
  bool FromJson(const Json::Value& obj);
};

class ZPenSettings {
 public:
  explicit ZPenSettings(ZEKeyCfg& cfg);

  void GetPenIDs(std::string_view modelCode, std::vector<int>& out) const;
  bool GetPenCurve(std::string_view modelCode, std::string_view appPath, int penId,
                   std::vector<ZCurvePoint>& out) const;
  bool GetPenKeyFunc(std::string_view modelCode, std::string_view appPath, int penId, int button,
                     ZKeyFunc& out) const;
  // A pen without a curve gets the straight curve, never a table of zeros.
  void BuildPressureCurve(std::string_view modelCode, int penId, std::string_view appPath,
                          uint32_t maximum, std::vector<uint32_t>& table) const;

  int IsPenTiltOn(std::string_view modelCode) const;
  int IsPenPressureOn(std::string_view modelCode) const;
  int IsPenWinInkOn(std::string_view modelCode) const;
  int IsPenRelativeOn(std::string_view modelCode) const;
  int IsPenMouseModeOn(std::string_view modelCode) const;
  int IsPenPressureZero(std::string_view modelCode) const;
  int IsPenFuncOpt40On(std::string_view modelCode) const;
  int IsPenKeysOn(std::string_view modelCode) const;

  float GetMouseSpeed(std::string_view modelCode);
  int GetMaxPressSensitivity(std::string_view modelCode);
  int GetRotateAngle(std::string_view modelCode);
  // False (and an empty list) also for a calibration that divides by zero.
  bool GetCalibrateParam(std::string_view modelCode, std::vector<int32_t>& out) const;
  // Empty or inverted areas from the file give the whole area.
  bool GetTabletArea(std::string_view modelCode, ZArea& out);
  bool GetScreenMapArea(std::string_view modelCode, std::string_view appPath, ZArea& out);

 private:
  struct DevCache {
    std::optional<ZArea> area;
    std::optional<int> rotate;
    std::optional<float> speed;
    std::optional<int> sensitivity;
  };
  int PenOpt(std::string_view modelCode, uint32_t bit, int whenMissing) const;
  bool ReadPenCurve(std::string_view modelCode, std::string_view appPath, int penId,
                    std::vector<ZCurvePoint>& out) const;
  bool ReadScreenMapArea(std::string_view modelCode, std::string_view appPath, ZArea& out);
  DevCache& CacheOf(const std::string& code);  // under the key configuration lock
  const Json::Value* PenAppMember(std::string_view modelCode, std::string_view appPath,
                                  int penId) const;
  void LogOnce(const std::string& key, const std::string& line) const;

  void FreshCaches() const;  // drops every cache of an older generation

  ZEKeyCfg& m_Cfg;
  // Guarded by the key configuration's lock, dropped when its document changes.
  mutable uint64_t m_CacheGeneration = 0;
  mutable std::map<std::string, DevCache> m_Cache;
  // Per-sample look-ups, keyed by model, application (and pen).
  mutable std::unordered_map<std::string, std::optional<std::vector<ZCurvePoint>>> m_Curves;
  mutable std::unordered_map<std::string, std::optional<ZArea>> m_ScreenAreas;
  mutable std::string m_KeyScratch;
  mutable std::set<std::string> m_Logged;  // bad values already logged
};

}  // namespace penhost::settings
