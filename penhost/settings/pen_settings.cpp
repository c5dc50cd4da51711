#include "penhost/settings/pen_settings.h"

#include "foundation/json_helpers.h"
#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/json_text.h"
#include "penhost/settings/key_func.h"
#include "penhost/settings/path_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace penhost::settings {

namespace fj = foundation::json;

namespace {

constexpr const char* kPenIdPrefix = "PenID_";
constexpr const char* kCurveKeys[6] = {"Ctr0X", "Ctr0Y", "Ctr1X", "Ctr1Y", "Ctr2X", "Ctr2Y"};

void ReadCurve(const Json::Value& obj, std::vector<ZCurvePoint>& out) {
  for (int i = 0; i < 3; ++i)
    out.push_back({fj::GetInt(obj, kCurveKeys[2 * i]), fj::GetInt(obj, kCurveKeys[2 * i + 1])});
}

const Json::Value* AsObject(const Json::Value& v) { return v.isObject() ? &v : nullptr; }

float Clamp01(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }

// Only real numbers count: an integer here was not written by the settings application.
double RealOr(const Json::Value& obj, const char* key, double def) {
  const Json::Value& v = fj::Member(obj, key);
  return v.type() == Json::realValue ? v.asDouble() : def;
}

double NumberOr(const Json::Value& obj, const char* key, double def) {
  const Json::Value& v = fj::Member(obj, key);
  return v.isNumeric() ? v.asDouble() : def;
}

bool IsEmptyArea(const ZArea& a) { return !(a.left < a.right) || !(a.top < a.bottom); }

}  // namespace

bool ZScreenArea::FromJson(const Json::Value& obj) {
  const char* sides[4] = {"fScreenMapAreaLeft", "fScreenMapAreaRight", "fScreenMapAreaTop",
                          "fScreenMapAreaBottom"};
  for (const char* side : sides)
    if (!fj::Member(obj, side).isNumeric()) return false;
  if (!fj::Member(obj, "ScreenName").isString()) return false;
  left = static_cast<float>(obj[sides[0]].asDouble());
  right = static_cast<float>(obj[sides[1]].asDouble());
  top = static_cast<float>(obj[sides[2]].asDouble());
  bottom = static_cast<float>(obj[sides[3]].asDouble());
  ScreenName = obj["ScreenName"].asString();
  return true;
}

ZPenSettings::ZPenSettings(ZEKeyCfg& cfg) : m_Cfg(cfg) {}

void ZPenSettings::FreshCaches() const {
  if (m_CacheGeneration == m_Cfg.Generation()) return;
  m_Cache.clear();
  m_Curves.clear();
  m_ScreenAreas.clear();
  m_Logged.clear();
  m_CacheGeneration = m_Cfg.Generation();
}

ZPenSettings::DevCache& ZPenSettings::CacheOf(const std::string& code) {
  FreshCaches();
  return m_Cache[code];
}

void ZPenSettings::LogOnce(const std::string& key, const std::string& line) const {
  if (m_Logged.insert(key).second) m_Cfg.Log(line);
}

void ZPenSettings::GetPenIDs(std::string_view modelCode, std::vector<int>& out) const {
  std::lock_guard lock(m_Cfg.Mutex());
  const Json::Value* section = m_Cfg.DeviceSection(modelCode);
  if (!section) return;
  const Json::Value& pens = fj::Member(*section, "DPens");
  if (!pens.isObject()) return;
  const size_t prefix = std::strlen(kPenIdPrefix);
  for (const std::string& name : pens.getMemberNames()) {
    if (name.compare(0, prefix, kPenIdPrefix) != 0) continue;
    int id = 0;
    auto [end, ec] = std::from_chars(name.data() + prefix, name.data() + name.size(), id);
    if (ec == std::errc() && end == name.data() + name.size()) out.push_back(id);
  }
}

const Json::Value* ZPenSettings::PenAppMember(std::string_view modelCode,
                                              std::string_view appPath, int penId) const {
  const Json::Value* section = m_Cfg.DeviceSection(modelCode);
  if (!section) return nullptr;
  const Json::Value& pens = fj::Member(*section, "DPens");
  if (pens.isNull()) return nullptr;
  const Json::Value* pen = AsObject(fj::Member(pens, (kPenIdPrefix + std::to_string(penId)).c_str()));
  if (!pen) pen = AsObject(fj::Member(pens, (std::string(kPenIdPrefix) + "0").c_str()));
  if (!pen) return nullptr;
  const std::string_view title = FileTitleView(appPath);
  const Json::Value* app = title.empty() ? nullptr : AsObject(fj::Member(*pen, title));
  return app ? app : AsObject(fj::Member(*pen, kDefaultAppSetting));
}

bool ZPenSettings::GetPenCurve(std::string_view modelCode, std::string_view appPath, int penId,
                               std::vector<ZCurvePoint>& out) const {
  std::lock_guard lock(m_Cfg.Mutex());
  FreshCaches();
  m_KeyScratch.assign(modelCode).push_back('\n');
  m_KeyScratch.append(appPath).push_back('\n');
  m_KeyScratch.append(std::to_string(penId));
  auto cached = m_Curves.find(m_KeyScratch);
  if (cached == m_Curves.end()) {
    std::vector<ZCurvePoint> points;
    bool found = ReadPenCurve(modelCode, appPath, penId, points);
    cached = m_Curves.emplace(m_KeyScratch, found ? std::optional(std::move(points)) : std::nullopt).first;
  }
  out = cached->second.value_or(std::vector<ZCurvePoint>{});
  return cached->second.has_value();
}

bool ZPenSettings::ReadPenCurve(std::string_view modelCode, std::string_view appPath, int penId,
                                std::vector<ZCurvePoint>& out) const {
  if (penId == 0) {
    const Json::Value* section = m_Cfg.FindAppCfg(modelCode, appPath);
    if (!section) return false;
    ReadCurve(*section, out);
    return true;
  }
  const Json::Value* member = PenAppMember(modelCode, appPath, penId);
  const Json::Value* curve = member ? AsObject(fj::Member(*member, "PCurve")) : nullptr;
  if (!curve) return false;
  ReadCurve(*curve, out);
  return true;
}

bool ZPenSettings::GetPenKeyFunc(std::string_view modelCode, std::string_view appPath, int penId,
                                 int button, ZKeyFunc& out) const {
  std::lock_guard lock(m_Cfg.Mutex());
  const Json::Value* member = PenAppMember(modelCode, appPath, penId);
  if (!member) return false;
  const Json::Value& keys = fj::Member(*member, "Keys");
  const Json::Value* record = AsObject(fj::Member(keys, ("key" + std::to_string(button)).c_str()));
  return record && ParseKeyFunc(*record, out);
}

void ZPenSettings::BuildPressureCurve(std::string_view modelCode, int penId,
                                      std::string_view appPath, uint32_t maximum,
                                      std::vector<uint32_t>& table) const {
  std::lock_guard lock(m_Cfg.Mutex());
  std::vector<ZCurvePoint> points;
  if (!GetPenCurve(modelCode, appPath, penId, points)) points.assign(3, ZCurvePoint{});
  table = BuildPressureTable(points, maximum);
}

int ZPenSettings::PenOpt(std::string_view modelCode, uint32_t bit, int whenMissing) const {
  std::lock_guard lock(m_Cfg.Mutex());
  const Json::Value* section = m_Cfg.DeviceSection(modelCode);
  if (!section) return 0;
  const Json::Value& opts = fj::Member(*section, "PenFuncOpt");
  if (!opts.isNumeric()) return whenMissing;
  return static_cast<int>(static_cast<uint32_t>(fj::AsInt64(opts)) & bit);
}

int ZPenSettings::IsPenTiltOn(std::string_view m) const { return PenOpt(m, kPenOptTilt, 1); }
int ZPenSettings::IsPenPressureOn(std::string_view m) const { return PenOpt(m, kPenOptPressure, 1); }
int ZPenSettings::IsPenWinInkOn(std::string_view m) const { return PenOpt(m, kPenOptWinInk, 1); }
int ZPenSettings::IsPenRelativeOn(std::string_view m) const { return PenOpt(m, kPenOptRelative, 0); }
int ZPenSettings::IsPenMouseModeOn(std::string_view m) const { return PenOpt(m, kPenOptMouseMode, 0); }
int ZPenSettings::IsPenPressureZero(std::string_view m) const {
  return PenOpt(m, kPenOptPressureZero, 0);
}
int ZPenSettings::IsPenFuncOpt40On(std::string_view m) const { return PenOpt(m, kPenOpt40, 1); }
int ZPenSettings::IsPenKeysOn(std::string_view m) const { return PenOpt(m, kPenOptKeys, 1); }

float ZPenSettings::GetMouseSpeed(std::string_view modelCode) {
  std::lock_guard lock(m_Cfg.Mutex());
  const Json::Value* section = m_Cfg.DeviceSection(modelCode);
  if (!section) return kNoSectionMouseSpeed;
  DevCache& cache = CacheOf(UpperAscii(modelCode));
  if (!cache.speed) cache.speed = static_cast<float>(NumberOr(*section, "MouseSpeed", 0.0));
  return *cache.speed;
}

int ZPenSettings::GetMaxPressSensitivity(std::string_view modelCode) {
  std::lock_guard lock(m_Cfg.Mutex());
  const Json::Value* section = m_Cfg.DeviceSection(modelCode);
  if (!section) return kNoSectionPressSensitivity;
  DevCache& cache = CacheOf(UpperAscii(modelCode));
  if (!cache.sensitivity) {
    int v = fj::GetInt(*section, "MaxPressSensitivity", kMinPressSensitivity);
    cache.sensitivity = std::clamp(v, kMinPressSensitivity, kMaxPressSensitivity);
  }
  return *cache.sensitivity;
}

int ZPenSettings::GetRotateAngle(std::string_view modelCode) {
  std::lock_guard lock(m_Cfg.Mutex());
  const Json::Value* section = m_Cfg.DeviceSection(modelCode);
  if (!section) return 0;
  DevCache& cache = CacheOf(UpperAscii(modelCode));
  if (!cache.rotate) cache.rotate = fj::GetInt(*section, "RotateAngle");
  return *cache.rotate;
}

bool ZPenSettings::GetCalibrateParam(std::string_view modelCode, std::vector<int32_t>& out) const {
  std::lock_guard lock(m_Cfg.Mutex());
  out.clear();
  const Json::Value* section = m_Cfg.DeviceSection(modelCode);
  if (!section) return false;
  const Json::Value& params = fj::Member(*section, "CalibrateParam");
  if (!params.isArray()) return false;
  for (Json::ArrayIndex i = 0; i < params.size(); ++i)
    out.push_back(static_cast<int32_t>(static_cast<uint32_t>(fj::AsInt64(params[i]))));
  // The calibration divides by its last parameter: without one the pen display stays uncalibrated.
  if (out.size() == kCalibrationParamCount && out[kCalibrationDivisorIndex] == 0) {
    m_Cfg.Log("CalibrateParam of " + std::string(modelCode) + " divides by 0; calibration ignored");
    out.clear();
    return false;
  }
  return true;
}

bool ZPenSettings::GetTabletArea(std::string_view modelCode, ZArea& out) {
  std::lock_guard lock(m_Cfg.Mutex());
  const Json::Value* section = m_Cfg.DeviceSection(modelCode);
  if (!section) return false;
  const std::string code = UpperAscii(modelCode);
  DevCache& cache = CacheOf(code);
  if (!cache.area) {
    ZArea area{Clamp01(RealOr(*section, "Left", 0.0)), Clamp01(RealOr(*section, "Top", 0.0)),
               Clamp01(RealOr(*section, "Right", 1.0)), Clamp01(RealOr(*section, "Bottom", 1.0))};
    // The pen is mapped through this area's width and height, which must not be 0 or negative.
    if (IsEmptyArea(area)) {
      LogOnce("area:" + code, "tablet area of " + code + " is empty or inverted; whole tablet used");
      area = ZArea{};
    }
    cache.area = area;
  }
  out = *cache.area;
  return true;
}

bool ZPenSettings::GetScreenMapArea(std::string_view modelCode, std::string_view appPath,
                                    ZArea& out) {
  std::lock_guard lock(m_Cfg.Mutex());
  FreshCaches();
  m_KeyScratch.assign(modelCode).push_back('\n');
  m_KeyScratch.append(appPath);
  auto cached = m_ScreenAreas.find(m_KeyScratch);
  if (cached == m_ScreenAreas.end()) {
    const std::string key = m_KeyScratch;
    ZArea area;
    bool found = ReadScreenMapArea(modelCode, appPath, area);
    cached = m_ScreenAreas.emplace(key, found ? std::optional(area) : std::nullopt).first;
  }
  out = cached->second.value_or(ZArea{});
  return cached->second.has_value();
}

bool ZPenSettings::ReadScreenMapArea(std::string_view modelCode, std::string_view appPath,
                                     ZArea& out) {
  const Json::Value* section = m_Cfg.DeviceSection(modelCode);
  if (!section) return false;
  const std::string screen = std::to_string(m_Cfg.GetScreenNum(modelCode));
  const Json::Value& data = fj::Member(*section, "ScreenData");
  const std::string_view title = FileTitleView(appPath);
  const Json::Value* app = title.empty() ? nullptr : AsObject(fj::Member(data, title));
  if (!app) app = &fj::Member(data, kDefaultAppSetting);
  const Json::Value& area = fj::Member(*app, screen.c_str());
  out = ZArea{};
  if (!area.isObject()) return true;
  ZArea read{static_cast<float>(NumberOr(area, "ScreenMapAreaLeft", 0.0)),
             static_cast<float>(NumberOr(area, "ScreenMapAreaTop", 0.0)),
             static_cast<float>(NumberOr(area, "ScreenMapAreaRight", 1.0)),
             static_cast<float>(NumberOr(area, "ScreenMapAreaBottom", 1.0))};
  read = {Clamp01(read.left), Clamp01(read.top), Clamp01(read.right), Clamp01(read.bottom)};
  // An empty mapped rectangle would end the driver; one bad value must not do that.
  if (IsEmptyArea(read)) {
    const std::string code = UpperAscii(modelCode);
    const std::string app(title);
    LogOnce("screen:" + code + ":" + app + ":" + screen,
            "screen area of " + code + " for \"" + app + "\" on screen " + screen +
                " is empty or inverted; whole screen used");
    return true;
  }
  out = read;
  return true;
}

}  // namespace penhost::settings
