#pragma once
// Pen settings of the express-key store: the device's pen options and, per
// pen and application, the pressure curve and the pen buttons.

#include "penpanel/driverlink/key_groups.h"

#include <QString>

#include <cstdint>

namespace penpanel {

inline constexpr uint32_t kPenFuncOptFresh = 0x3;
inline constexpr int kPenOptCount = 8;
inline constexpr double kMouseSpeedDefault = 0.5;

struct PenCfg {
  uint32_t PenFuncOpt = kPenFuncOptFresh;
  int32_t Ctr0X = 0, Ctr0Y = 0, Ctr1X = 0, Ctr1Y = 0, Ctr2X = 0, Ctr2Y = 0;
  float MouseSpeed = static_cast<float>(kMouseSpeedDefault);
  int32_t MaxPressSensitivity = 1;
  KeyFuncMap Keys;

  int GetOpt(int index) const;
  void SetOpt(int index, bool on);
  bool GetKeyFunc(QString name, sKeyFunc& out) const;
  void SetKeyFunc(QString name, const sKeyFunc& rec);
};

// "PenID_<id>".
QString PenEntryName(int penId);

bool LoadPenFuncOptOf(const QString& modelCode, const QString& app, PenCfg& out);
bool SavePenFuncOptOf(const QString& modelCode, const QString& app, const PenCfg& rec);
bool LoadPenEntryOf(const QString& modelCode, int penId, const QString& app, PenCfg& out);
bool SavePenEntryOf(const QString& modelCode, int penId, const QString& app, const PenCfg& rec);
bool LoadLegacyPenKeysOf(const QString& modelCode, KeyFuncMap& out);
bool LoadPenCfgOf(const QString& modelCode, int penId, const QString& app, PenCfg& out);
// False when the file could not be written.
bool SavePenCfgOf(const QString& modelCode, int penId, const QString& app, const PenCfg& rec);

}  // namespace penpanel
