#pragma once
// Screen mapping and calibration in the express-key store, and the named
// screen area the precise-mode window sends with driver command 33.

#include <json/value.h>

#include <QString>

#include <cstdint>
#include <vector>

namespace penpanel {

inline constexpr int kAreaWhole = 0;
inline constexpr int kAreaProportional = 1;
inline constexpr int kAreaCustom = 2;
inline constexpr int kScreenNumDesktop = -1;
inline constexpr int32_t kCalibrationOne = 65536;

struct ScreenMapCfg {
  int32_t ScreenNum = 0;
  float ScreenMapAreaLeft = 0, ScreenMapAreaRight = 1, ScreenMapAreaTop = 0, ScreenMapAreaBottom = 1;
  float Left = 0, Right = 1, Top = 0, Bottom = 1;
  int32_t RotateAngle = 0;
  int32_t AreaModel = kAreaWhole;
};

struct NamedScreenArea {
  float Left = 0, Right = 1, Top = 0, Bottom = 1;
  QString ScreenName;
};

bool LoadScreenMapCfgOf(const QString& modelCode, const QString& app, ScreenMapCfg& out);
// False when the device has no section or the file could not be written.
bool SaveScreenMapCfgOf(const QString& modelCode, const QString& app, const ScreenMapCfg& rec);
bool ReadScreenAreaOf(const QString& modelCode, const QString& app, ScreenMapCfg& out, int screen);
bool WriteScreenAreaOf(const QString& modelCode, const QString& app, const ScreenMapCfg& rec, int screen);
QString GetScreenKeyOf(const QString& modelCode, int screen);
bool SetCalibrationOf(const QString& modelCode, const std::vector<int32_t>& values);
bool RemoveCalibrationOf(const QString& modelCode);
Json::Value WriteScreenArea(const NamedScreenArea& area);
bool ReadScreenArea(const Json::Value& obj, NamedScreenArea& out);

}  // namespace penpanel
