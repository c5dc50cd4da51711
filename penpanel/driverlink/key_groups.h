#pragma once
// Key groups, key maps and device options of the express-key store, and
// TabFuncCfg, the record the pages load, change and save back whole.

#include "penpanel/driverlink/key_func.h"
#include "penpanel/driverlink/mux_key_cfg.h"

#include <json/value.h>

#include <QString>

#include <cstdint>
#include <map>

namespace penpanel {

// TabFuncOpts bits by option index; 0x8 has no index.
inline constexpr uint32_t kTabOptBits[] = {0x1, 0x2, 0x4, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200};
// Without stored options and legacy switches: express keys, soft keys and dials on, as Penhost reads it.
inline constexpr uint32_t kTabOptsAbsent = 0x7;
// Added to options built from the legacy switches.
inline constexpr uint32_t kTabOptsLegacyExtra = 0x50;
// Key maps are read for "key0" to "key49".
inline constexpr int kMaxKeyIndex = 49;

inline constexpr int kKindHKeys = 0;
inline constexpr int kKindSKeys = 1;
inline constexpr int kKindPenKeys = 2;

using KeyFuncMap = std::map<QString, sKeyFunc>;
using DialMap = std::map<QString, sMuxKeyCfg>;

struct TabFuncCfg {
  uint32_t TabFuncOpts = 0;
  int32_t Brightness = 3;
  int32_t DormantTime = 1;
  int32_t RotateDegree = 0;
  KeyFuncMap HKeys;
  KeyFuncMap SKeys;
  DialMap MKeys;

  int GetOpt(int index) const;
  void SetOpt(int index, bool on);
  int GetBrightness();
  void SetBrightness(int n);
  int GetDormantTime() const { return DormantTime; }
  void SetDormantTime(int n) { DormantTime = n; }
  int GetRotateDegree() const { return RotateDegree; }
  void SetRotateDegree(int n) { RotateDegree = n; }
  bool GetKeyFunc(int kind, int index, sKeyFunc& out) const;
  bool GetKeyFuncByName(const QString& name, sKeyFunc& out) const;
  void SetKeyFuncByName(const QString& name, const sKeyFunc& rec);
  bool GetDialCfg(const QString& name, sMuxKeyCfg& out) const;
  bool GetDialCfgByIndex(int index, sMuxKeyCfg& out) const;
  void SetDialCfg(const QString& name, const sMuxKeyCfg& rec);
};

int GetKeyGroupIndexOf(const QString& modelCode);
void SetKeyGroupIndexOf(const QString& modelCode, int index);
QString GetKeyGroupKeyOf(const QString& modelCode);
QString GetKeyGroupNameOf(const QString& modelCode, const QString& app, int index);
void SetKeyGroupNameOf(const QString& modelCode, const QString& app, int index, const QString& name);
void EnsureKeyGroupOf(const QString& modelCode, const QString& app);
Json::Value GetKeyMapsOf(const QString& modelCode, const QString& app);
bool LoadKeyMapOf(const QString& modelCode, const QString& app, int kind, KeyFuncMap& map);
bool LoadDialMapOf(const QString& modelCode, const QString& app, DialMap& map);
bool LoadTabFuncCfgOf(const QString& modelCode, const QString& app, TabFuncCfg& out);
void WriteKeyMapOf(const QString& modelCode, const QString& app, int kind, const KeyFuncMap& map);
bool WriteDialMapOf(const QString& modelCode, const QString& app, const DialMap& map);
// False when the file could not be written.
bool SaveTabFuncCfgOf(const QString& modelCode, const QString& app, const TabFuncCfg& rec);
Json::Value KeyMapToJson(const KeyFuncMap& map);
void ParseKeyMap(const Json::Value& obj, KeyFuncMap& map);
bool EnsureDeviceKeyCfg(const QString& modelCode);

// Posts "UIConfigChanged" (null payload), de-duplicated when `unique`.
void PostUIConfigChanged(bool unique);

}  // namespace penpanel
